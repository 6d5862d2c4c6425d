#pragma once
// What the general settings screen does after the firmware update screen reports a flash: it waits
// for the pad to come back in its normal mode (a poll every 200 ms, at most 101 of them, then one
// second more once the pad is there), and then checks that the pad reports the version it was
// given. The screen drives it from a timer of its own; nothing here waits.

#include <chrono>
#include <cstdint>

#include <QString>

namespace halvex {

class PostUpdateCheck {
public:
    static constexpr std::chrono::milliseconds kPoll{200};
    static constexpr std::chrono::milliseconds kSettle{1000};
    static constexpr int kMaxPolls = 101;
    // Version reads that may fail after the pad is back before the update counts as not confirmed.
    static constexpr int kMaxFailedReads = 10;

    enum class Verdict {
        kWaiting,       // the pad is not back yet, or not settled
        kReading,       // back and settled: its version is being read
        kVerified,      // it reports the flashed version
        kOtherVersion,  // it reports another one
        kNotBack,       // it did not come back within the wait, or never told its version
    };

    // package_version: major x 256 + minor, the minor in hexadecimal digits (0x0160 is 1.60).
    explicit PostUpdateCheck(uint32_t package_version);

    // The version as label 1206 shows it at once: "%x.%x" of the two bytes ("1.60", "1.5").
    [[nodiscard]] QString shown_version() const;
    // The text the pad reports for this version in its normal mode (its streamed report).
    [[nodiscard]] QString expected_text() const { return expected_; }

    // Starts the wait; present: the normal-mode pad is open. The delay until the first Poll.
    [[nodiscard]] std::chrono::milliseconds Start(bool present);
    struct Step {
        Verdict verdict = Verdict::kWaiting;
        std::chrono::milliseconds next{0};  // the delay until the next Poll while waiting
    };
    [[nodiscard]] Step Poll(bool present);

    // A version read once the pad is back; an empty text is a read that gave nothing.
    [[nodiscard]] Verdict OnVersionRead(const QString& text);

    [[nodiscard]] Verdict verdict() const { return verdict_; }
    [[nodiscard]] const QString& found() const { return found_; }
    [[nodiscard]] int polls() const { return polls_; }

private:
    uint32_t package_version_;
    QString expected_;
    QString found_;
    Verdict verdict_ = Verdict::kWaiting;
    bool settling_ = false;
    int polls_ = 0;
    int failed_reads_ = 0;
};

// What the screen says when an update is not confirmed (kOtherVersion, kNotBack), in the language
// of the index (English outside 0..10); empty for the other verdicts.
[[nodiscard]] QString UpdateNotConfirmedText(int language, PostUpdateCheck::Verdict verdict, const QString& found,
                                             const QString& expected);

}  // namespace halvex
