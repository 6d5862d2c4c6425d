// Macro words and pad reports from arbitrary bytes: a record's macros and button map as a foreign
// file or pad may hold them, then a run of editor actions and capture ticks picked by the input.
// Decoding must stay in bounds and settle after one round trip, the step being entered must keep
// its cursor inside its 32 inputs, and nothing may crash.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "app/main_screen_model.h"
#include "editors/macro_model.h"
#include "editors/mapping_model.h"

namespace {

using namespace halvex;

void Require(bool condition) {
    if (!condition) std::abort();
}

class Bytes {
public:
    explicit Bytes(std::span<const uint8_t> data) : data_(data) {}
    uint8_t Next() { return pos_ < data_.size() ? data_[pos_++] : 0; }
    uint32_t Next32() { return Next() | Next() << 8 | Next() << 16 | static_cast<uint32_t>(Next()) << 24; }
    [[nodiscard]] bool done() const { return pos_ >= data_.size(); }

private:
    std::span<const uint8_t> data_;
    std::size_t pos_ = 0;
};

void CheckWords(const MacroWords& words) {
    const MacroSymbolList decoded = DecodeMacro(words);
    const auto s = decoded.symbols();
    Require(s.size() < kMacroListCapacity);
    Require(std::count(s.begin(), s.end(), kMacroSeparator) < static_cast<long>(kMacroSteps));
    const MacroWords once = EncodeMacro(decoded);
    Require(EncodeMacro(DecodeMacro(once)) == once);
    MacroTimes times{};
    Require(MarksRow(decoded, times).size() == s.size());
    (void)ShowInDisplay(decoded, kMacroRowCells);
    (void)SequenceAccessibleText(decoded, times);
}

void CheckStep(const MacroModel& model) {
    Require(model.cursor() <= kMaxStepCursor);
    for (std::size_t i = 0; i < model.cursor(); ++i) Require(model.step_list().at(i) >= 0);
    Require(model.sequence().size() < kMacroListCapacity);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(std::span(data, size));
    ControllerImage image;  // no name: no file is ever written
    ProfileRecord& record = image.GetProfile(0);
    ApplyDefaultProfile(record);
    // Odd first byte: the record comes from the input; even: short inputs go straight to actions.
    if (in.Next() & 1) {
        for (auto& macro : record.macro_buttons) {
            for (auto& word : macro) word.set(in.Next32());
        }
        for (auto& macro : record.macro_times) {
            for (auto& time : macro) time.set(static_cast<uint16_t>(in.Next() << 4));
        }
        for (uint8_t& b : record.button_map) b = in.Next();
    }
    for (const auto& macro : record.macro_buttons) CheckWords(StoredWords(macro));

    MainScreenModel main(image, QString());
    main.state().macro_on[0] = in.Next() & 1;
    main.state().shortcuts_on[0] = in.Next() & 1;
    InputReport previous{};
    MappingModel mapping(main, previous);
    MacroModel macros(main);
    InputReport report = NoInputReport();
    while (!in.done()) {
        const uint8_t op = in.Next();
        report[kInputByte5] = in.Next();
        report[kInputByte6] = in.Next();
        report[kInputByte7] = in.Next();
        switch (op % 12) {
            case 0: (void)mapping.CaptureTick(true, IDC_MAP_SQUARE + op % 24, &report); break;
            case 1: mapping.SetComboSelection(op % 5, op % 6); (void)mapping.Save(); break;
            case 2: (void)mapping.SetMacros(op & 0x10); (void)mapping.SetShortcuts(op & 0x20); break;
            case 3: (void)mapping.Back(); (void)mapping.No(); break;
            case 4: (void)macros.Modify(op % 5); break;
            case 5: (void)macros.CaptureTick(true, true, &report); break;
            case 6: (void)macros.Plus(); break;
            case 7: (void)macros.DeleteInput(); break;
            case 8: macros.SetHoldTimeItem(op % 6); (void)macros.AddStep(); break;
            case 9: (void)macros.DeleteStep(); break;
            case 10: (void)macros.Save(); break;
            default: (void)macros.ResetMacro(); break;
        }
        CheckStep(macros);
        for (int cell = IDC_MAP_SQUARE; cell <= IDC_MAP_M4; ++cell) (void)mapping.CellPicture(cell);
        (void)macros.StepAccessibleText();
    }
    for (const auto& macro : image.GetProfile(0).macro_buttons) CheckWords(StoredWords(macro));
    return 0;
}
