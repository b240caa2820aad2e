#pragma once
// Standard input, output and error that are there: a program started with one of them closed
// would otherwise hand that number to the next file or socket it opens (the X connection, a
// helper's socket), and a later write to standard error would go into it.

namespace sousuo {

/// Opens /dev/null on every one of the descriptors 0, 1 and 2 that is closed; the others stay as
/// they are. When /dev/null cannot be opened the process ends with exit code 127, before it could
/// write into a stranger's descriptor. Call first thing in main, before anything opens a file.
void openClosedStandardDescriptors();

}  // namespace sousuo
