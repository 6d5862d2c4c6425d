#pragma once
// Running the device link in a test: one QCoreApplication for the queued deliveries, and a wait
// until the link has run every job and delivered every outcome.

#include <chrono>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "controller/device_link.h"

namespace halvex::testing {

inline QCoreApplication& CoreApp() {
    static int argc = 1;
    static char name[] = "halvex_link_tests";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication* existing = QCoreApplication::instance()) return *existing;
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// Generous: a job of these tests takes milliseconds; only a hang reaches it.
inline constexpr std::chrono::seconds kSettleBound{10};

inline void Settle(DeviceLink& link) { ASSERT_TRUE(link.WaitUntilIdle(kSettleBound)) << "the device link never became idle"; }

inline DeviceLink::Options QuickLinkOptions(std::chrono::milliseconds read_timeout = std::chrono::milliseconds{200}) {
    DeviceLink::Options options;
    options.read_timeout = read_timeout;
    options.pause = [](std::chrono::milliseconds) {};
    return options;
}

}  // namespace halvex::testing
