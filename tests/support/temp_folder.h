#pragma once
// Where tests make their scratch folders: $TMPDIR when it is set, /tmp otherwise.
#include <cstdlib>
#include <string>

// A mkdtemp pattern for a folder named after `stem`.
inline std::string tempFolderPattern(const std::string& stem)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + stem + "-XXXXXX";
}
