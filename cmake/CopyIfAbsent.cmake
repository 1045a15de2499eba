# cmake -DSOURCE=a -DTARGET=b -P CopyIfAbsent.cmake: copies only when b does not exist.
if(NOT EXISTS ${TARGET})
  get_filename_component(dir ${TARGET} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${SOURCE} ${TARGET})
endif()
