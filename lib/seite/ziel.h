// Which file a page may replace: one that holds no byte or begins as the
// pages begin. Any other regular file is kept (pkplan ORT.EDB ORT.KDL).
#pragma once

#include <string>

namespace pkl {

// fd: the page opened for writing, not emptied; name: its name. Devices and
// pipes are never emptied and are not looked at (true).
bool ueberschreibbar(int fd, const std::string& name);

}  // namespace pkl
