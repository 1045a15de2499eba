#pragma once
// Readable names for the cases of table-driven tests: letters, digits and '_'.
#include <cctype>
#include <string>

inline std::string caseName(const std::string& words)
{
    std::string name;
    for (char c : words)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : (c == '-' ? 'm' : '_');
    return name;
}
