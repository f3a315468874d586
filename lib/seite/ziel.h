// Which file a page may replace: one that holds no byte or begins as the
// pages begin. Any other regular file is kept (pkplan ORT.EDB ORT.KDL).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace pkl {

// fd: the page opened for writing, not emptied; name: its name. Devices and
// pipes are never emptied and are not looked at (true).
bool ueberschreibbar(int fd, const std::string& name);

// The first n bytes (fewer when the file is shorter) of the regular file fd
// has open for writing, read through a second descriptor of the same file;
// nothing when it cannot be read or the name now leads elsewhere.
std::optional<std::string> anfang(int fd, const std::string& name, std::size_t n);

}  // namespace pkl
