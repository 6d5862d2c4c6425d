// The installed udev rule must name exactly the identities the tool searches for.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "config/build_constants.h"

namespace halvex {
namespace {

// Builds the exact rule line expected, with the IDs as four lowercase hex digits, so 0x46d is
// written as "046d".
std::string RuleFor(uint16_t vendor, uint16_t product) {
    char line[160];
    std::snprintf(line, sizeof line, "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%04x\", ATTRS{idProduct}==\"%04x\", TAG+=\"uaccess\"",
                  vendor, product);
    return line;
}

TEST(UdevRule, GrantsSeatAccessToBothControllerIdentities) {
    // This is a plain substring search, so each rule must sit on one line with exactly this
    // spacing and order.
    std::ifstream in(std::string(HALVEX_SOURCE_DIR) + "/packaging/70-halvex.rules");
    ASSERT_TRUE(in) << "packaging/70-halvex.rules is missing";
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(RuleFor(build::NormalModeVendorId, build::NormalModeProductId)), std::string::npos);
    EXPECT_NE(text.str().find(RuleFor(build::kUpdateModeVendorId, build::kUpdateModeProductId)), std::string::npos);
}

}  // namespace
}  // namespace halvex
