#pragma once
// What a tool prints must reach its reader: output that cannot be written (a
// full disk, a file of no room) is an error to say, not a success.

// Flushes standard output. When it could not all be written, says so in one
// line on standard error, "PROGRAM: cannot write to standard output: REASON",
// and turns a successful `status` into 1; otherwise returns `status`.
int checkedOutput(const char* program, int status);
