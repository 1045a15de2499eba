// Support code for the tools; each piece lives in its own file beside this one.
