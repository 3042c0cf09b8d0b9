// This process's own threads, read from /proc.
#pragma once

#include <string>
#include <vector>

namespace processes {

/// The name of each thread of this process as the system shows it (at most its first 15 bytes),
/// one entry per thread; a thread that ends while they are read is left out.
std::vector<std::string> ownThreadNames();

}  // namespace processes
