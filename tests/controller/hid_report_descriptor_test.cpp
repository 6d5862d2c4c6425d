// Whether a device numbers its reports decides where hidraw puts the data of a read.
#include <vector>

#include <gtest/gtest.h>

#include "controller/hid_report_descriptor.h"

namespace halvex {
namespace {

TEST(HidReportDescriptor, ReportIdItemsAreFoundAmongShortAndLongItems) {
    struct Case {
        const char* name;
        std::vector<uint8_t> descriptor;
        bool numbered;
    };
    const Case cases[] = {
        {"empty", {}, false},
        // Vendor page, usage 1, collection, 64-byte input and output reports, end collection.
        {"vendor reports without ids",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40,
          0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0},
         false},
        {"report id 1 before the input", {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x85, 0x01, 0x81, 0x02, 0xC0}, true},
        {"report id 5 late", {0x05, 0x01, 0x09, 0x05, 0xA1, 0x01, 0x81, 0x02, 0x85, 0x05, 0x91, 0x02, 0xC0}, true},
        // 0x85 inside the data of a four-byte item is data, not an item.
        {"0x85 as item data", {0x27, 0x85, 0x85, 0x85, 0x85, 0x81, 0x02}, false},
        // A long item whose data holds 0x85 is skipped whole.
        {"0x85 inside a long item", {0xFE, 0x02, 0x10, 0x85, 0x01, 0x81, 0x02}, false},
        {"truncated long item", {0x81, 0x02, 0xFE}, false},
        {"truncated short item", {0x81}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(DescriptorUsesReportIds(c.descriptor), c.numbered) << c.name;
}

TEST(HidReportDescriptor, NodeThatCannotBeAskedCountsAsNumbered) {
    // The layout read() already gives is kept when the descriptor is out of reach.
    EXPECT_TRUE(NodeUsesReportIds("/nonexistent/hidraw99"));
    EXPECT_TRUE(NodeUsesReportIds("/dev/null"));
}

}  // namespace
}  // namespace halvex
