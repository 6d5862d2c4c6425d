// Commands whose implementation has not landed yet; each group replaces its stubs with cmd_<group>.cpp.
#include "commands.h"

namespace halvexctl {
int RunProfileNew(const GlobalOptions&, std::span<const std::string>) { return Fail("not built yet"); }
int RunProfileDecode(const GlobalOptions&, std::span<const std::string>) { return Fail("not built yet"); }
int RunProfileEncode(const GlobalOptions&, std::span<const std::string>) { return Fail("not built yet"); }
}  // namespace halvexctl
