// The profile download screen on the host, with a scripted source: what it shows while waiting,
// the list, Download, the two failure pages, closing while a job runs, and the looks the picture
// set and the list must keep.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QListWidgetItem>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/main_screen.h"
#include "l10n/localized_texts.h"
#include "online/download_screen.h"
#include "online/scripted_profile_source.h"
#include "sim/simulated_controller.h"
#include "sim/simulated_device_bus.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/mask_static.h"
#include "ui/picture_path.h"
#include "ui/transparent_list_box.h"
#include "ui/ui_test_support.h"

namespace halvex {
namespace {

namespace table = layout::download;
using online::kSftpOk;
using test::ScriptedProfileSource;
using namespace std::chrono_literals;

// Longest wait, in milliseconds, for a job's result to reach the screen.
constexpr int kWaitMs = 5000;
// The build folder, which holds the res/ picture set that the screen loads.
const QString kResources = QStringLiteral(HALVEX_BINARY_DIR "/");

class DownloadScreenTest : public ::testing::Test {
protected:
    // The controller starts from the factory state; the default list has four names, one empty
    // line, a name carrying the byte that the list test expects as "Fußball Pro", and "../x".
    DownloadScreenTest()
    {
        (void)test::App();
        pad_ = SimulatedController::Create(SimulatorState::Factory());
        bus_.AttachController(pad_);
        source->list_bytes = "Zelvo FPS\r\n\r\nFu\xDF" "ball Pro\r\n../x\r\nDrift King\r\n";
    }
    // Members are destroyed in reverse order, so pad_, bus_ and data_ would go before dlg;
    // resetting dlg here ends the dialog and its jobs first.
    ~DownloadScreenTest() override { dlg.reset(); }

    // The factory keeps the screen it makes in screen and reads source only when the screen asks
    // for it, so a test may swap source before Start.
    void Start(int language = kEnglish)
    {
        ASSERT_TRUE(QFileInfo::exists(kResources + "res/English/download/downloadprofiles.png"))
            << "the picture set is missing: build the skin-pictures target";
        MainScreenOptions options;
        options.resource_folder = kResources;
        options.data_folder = data_.path();
        options.arguments = {QStringLiteral("test"), QStringLiteral("--language"), QString::number(language)};
        // The pause does nothing, so the dialog never sleeps during a test.
        options.pause = [](std::chrono::milliseconds) {};
        options.timers_ticked_by_hand = true;
        dlg = std::make_unique<CqorinDlg>(bus_, options);
        dlg->SetScreenFactory(IDC_DOWNLOAD_PROFILES, [this](ScreenHost& host) {
            return screen = new CDownLoadProfile(host, {data_.path(), [this] { return source; }});
        });
    }
    CDownLoadProfile* Open()
    {
        // screen is a QPointer, so it is null if the dialog made no screen or has already deleted
        // it.
        dlg->OnCommand(IDC_DOWNLOAD_PROFILES);
        return screen.data();
    }
    // Opens the screen and waits for the list job's result.
    CDownLoadProfile* OpenWithList()
    {
        Open();
        // The waiting text hides once the list job has answered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->model().waiting_text_visible(); }, kWaitMs));
        return screen.data();
    }
    QListWidgetItem* Row(const QString& name) const
    {
        // Exact match only; null when there is no such row, which tests use to check that a
        // fetched row is gone.
        const auto found = screen->list().findItems(name, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    void Click(int id) { static_cast<QAbstractButton*>(screen->Control(id))->click(); }
    bool MainControlsShown() const { return !dlg->Control(IDC_DOWNLOAD_PROFILES)->isHidden(); }
    QString Folder() const { return data_.path() + QStringLiteral("/Zelvoprofile"); }

    std::shared_ptr<ScriptedProfileSource> source = std::make_shared<ScriptedProfileSource>();
    std::unique_ptr<CqorinDlg> dlg;
    QPointer<CDownLoadProfile> screen;

private:
    QTemporaryDir data_;
    SimulatedDeviceBus bus_;
    std::shared_ptr<SimulatedController> pad_;
};

TEST_F(DownloadScreenTest, TheWaitingTextFitsItsBoxInEveryLanguage)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        SCOPED_TRACE(language);
        // Each fetch spins until stopped, so the waiting text stays up, and it ends when
        // dlg.reset() stops the job.
        source->on_fetch = [](const std::string&, std::stop_token stop) {
            while (!stop.stop_requested()) std::this_thread::sleep_for(5ms);
        };
        Start(language);
        ASSERT_NE(Open(), nullptr);
        const QLabel& label = screen->waiting_text();
        EXPECT_FALSE(label.isHidden());
        const auto texts = TextsFor(language);
        ASSERT_TRUE(texts.has_value());
        EXPECT_EQ(label.text(), QString::fromUtf16(texts->download_wait.data(), qsizetype(texts->download_wait.size())));
        const TextFit& fit = screen->waiting_fit();
        EXPECT_TRUE(fit.fits);
        // The font size is at most 28 px for English and 26 px for other languages, and never
        // below the legible floor.
        EXPECT_LE(fit.pixels, language == kEnglish ? 28 : 26);
        EXPECT_GE(fit.pixels, kLegibleFloorPixels);
        EXPECT_EQ(label.font().pixelSize(), fit.pixels);
        // What the label draws: every line inside its box.
        const QRect needed = QFontMetrics(label.font()).boundingRect(QRect(QPoint(), label.size()),
                                                                     Qt::TextWordWrap, label.text());
        EXPECT_LE(needed.height(), label.height());
        EXPECT_LE(needed.width(), label.width());
        // And it is seen: white ink inside its box on the rendered screen (not under the list).
        const QImage image = test::Render(*screen);
        int ink = 0;
        // Counts pixels with lightness over 240 inside the label; more than 200 means the text is
        // drawn on top and not covered by the list.
        for (int y = label.y(); y < label.geometry().bottom(); ++y) {
            for (int x = label.x(); x < label.geometry().right(); ++x) ink += image.pixelColor(x, y).lightness() > 240;
        }
        EXPECT_GT(ink, 200);
        // Each language gets a new dialog from Start.
        dlg.reset();
    }
}

TEST_F(DownloadScreenTest, TheListShowsEveryNameAndARefusedNameCannotBeTicked)
{
    Start();
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(MainControlsShown());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->list().count() > 0; }, kWaitMs));
    EXPECT_TRUE(screen->waiting_text().isHidden());
    QStringList shown;
    for (int i = 0; i < screen->list().count(); ++i) shown << screen->list().item(i)->text();
    // The empty line is dropped, and "../x" is still listed even though it cannot be ticked.
    EXPECT_EQ(shown, (QStringList{"Zelvo FPS", "Fußball Pro", "../x", "Drift King"}));

    QListWidgetItem* hostile = Row("../x");
    ASSERT_NE(hostile, nullptr);
    // Clicks the centre of the row; the "../x" row must stay unselected while a normal row is
    // selected.
    QTest::mouseClick(screen->list().viewport(), Qt::LeftButton, {},
                      screen->list().visualItemRect(hostile).center());
    EXPECT_FALSE(hostile->isSelected());
    QListWidgetItem* good = Row("Drift King");
    QTest::mouseClick(screen->list().viewport(), Qt::LeftButton, {}, screen->list().visualItemRect(good).center());
    EXPECT_TRUE(good->isSelected());
}

TEST_F(DownloadScreenTest, DownloadWithNothingSelectedDoesNothing)
{
    Start();
    ASSERT_NE(OpenWithList(), nullptr);
    const auto calls_before = source->calls();
    Click(table::kDownload);
    // Gives any queued work 50 ms to run before checking that nothing started.
    QTest::qWait(50);
    EXPECT_FALSE(screen->download_busy());
    EXPECT_EQ(source->calls(), calls_before);
    EXPECT_TRUE(screen->progress().isHidden());
    EXPECT_EQ(dlg->jobs().running(), 0u);
}

TEST_F(DownloadScreenTest, ASecondPressWhileDownloadingStartsNoSecondDownloadAndFetchedRowsGo)
{
    std::atomic<bool> release{false};
    // Only the list call returns at once; profile fetches wait for release.
    source->on_fetch = [&](const std::string& call, std::stop_token) {
        if (call != "list") {
            while (!release) std::this_thread::sleep_for(2ms);
        }
    };
    Start();
    ASSERT_NE(OpenWithList(), nullptr);
    Row("Zelvo FPS")->setSelected(true);
    Row("Drift King")->setSelected(true);
    Click(table::kDownload);
    // download_busy is set at the click, so the second click below must not start another
    // download.
    EXPECT_TRUE(screen->download_busy());  // before the job has even started
    Click(table::kDownload);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->progress().isHidden(); }, kWaitMs));
    release = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->download_busy(); }, kWaitMs));

    const auto calls = source->calls();
    // Each selected profile is fetched exactly once despite the two clicks.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "profile Drift King"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "profile Zelvo FPS"), 1);
    // Fetched rows leave the list, and the row that was not selected stays.
    EXPECT_EQ(Row("Zelvo FPS"), nullptr);
    EXPECT_EQ(Row("Drift King"), nullptr);
    EXPECT_NE(Row("Fußball Pro"), nullptr);
    EXPECT_EQ(screen->model().progress(), ProgressLook::kSuccess);
    EXPECT_FALSE(screen->progress().isHidden());
    EXPECT_EQ(screen->progress().picture().image(), screen->LoadPicture(ToQString(table::kSuccess)).image());
    // Each download is saved as its name plus .zlvs in the Zelvoprofile folder.
    EXPECT_TRUE(QFileInfo::exists(Folder() + "/Zelvo FPS.zlvs"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "/Drift King.zlvs"));
}

TEST_F(DownloadScreenTest, AFailurePageShowsOnlyItsPictureAndOkWhichClosesTheScreen)
{
    struct Case {
        int list_code;
        std::string_view page;
    };
    const Case cases[] = {{online::kSftpNoConnection, table::kNoServer}, {online::kSftpPasswordRejected, table::kFailed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list_code);
        // A new source for each case, so list_codes from the last case do not carry over.
        source = std::make_shared<ScriptedProfileSource>();
        source->list_codes = {c.list_code};
        Start();
        ASSERT_NE(Open(), nullptr);
        // Waits for the screen to leave the list page for a failure page.
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->model().page() != DownloadPage::kList; }, kWaitMs));
        EXPECT_EQ(screen->overlay().image(), screen->LoadPicture(ToQString(c.page)).image());
        EXPECT_FALSE(screen->Control(table::kOk)->isHidden());
        // Only the overlay picture and OK may show; every other control of the screen stays
        // hidden.
        for (const int id : {table::kClose, table::kDownload, table::kList, table::kWaitText, table::kProgress}) {
            EXPECT_TRUE(screen->Control(id)->isHidden()) << id;
        }
        Click(table::kOk);
        EXPECT_TRUE(MainControlsShown());
        EXPECT_TRUE(dlg->state().main_controls_visible);
        // The screen is deleted later from the event loop, so the check waits 10 ms first.
        QTest::qWait(10);
        EXPECT_TRUE(screen.isNull());
        dlg.reset();
    }
}

TEST_F(DownloadScreenTest, ClosingMidTransferReturnsAtOnceStopsTheJobAndNothingArrivesAfter)
{
    std::atomic<bool> in_transfer{false};
    // The list call returns at once; a profile fetch marks in_transfer and then waits only on the
    // stop token.
    source->on_fetch = [&](const std::string& call, std::stop_token stop) {
        if (call == "list") return;
        in_transfer = true;
        while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
    };
    Start();
    ASSERT_NE(OpenWithList(), nullptr);
    Row("Drift King")->setSelected(true);
    Click(table::kDownload);
    ASSERT_TRUE(QTest::qWaitFor([&] { return in_transfer.load(); }, kWaitMs));

    QElapsedTimer closing;
    closing.start();
    Click(table::kClose);
    // Close must return within 200 ms instead of waiting for the fetch to end.
    EXPECT_LT(closing.elapsed(), 200);
    EXPECT_TRUE(MainControlsShown());
    EXPECT_TRUE(screen->isHidden());
    // The stop request must end the job within a second, and no file may be written after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg->jobs().running() == 0; }, 1000));
    QTest::qWait(20);
    EXPECT_TRUE(screen.isNull());
    EXPECT_FALSE(QFileInfo::exists(Folder() + "/Drift King.zlvs"));
}

// Ink of the list's own text colours in a rendering of the list.
bool IsRowInk(QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() > 200; }

TEST_F(DownloadScreenTest, ListRowsKeepClearOfEachOtherAndTheTicksKeepClearOfTheText)
{
    // Only two rows, so every pixel below itemHeight belongs to row 1.
    source->list_bytes = "WQgjpyÅÉ\r\nbdfhklÄÖ\r\n";  // tall and deep letters in neighbouring rows
    Start();
    ASSERT_NE(OpenWithList(), nullptr);
    CTransparentListBox& list = screen->list();
    ASSERT_EQ(list.count(), 2);
    const QImage image = test::Render(*list.viewport());

    // Rows of pixels holding the text ink of each row, and the first ink column of row 0.
    int last_ink_row0 = -1, first_ink_row1 = image.height(), first_ink_x = image.width();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!IsRowInk(image.pixelColor(x, y))) continue;
            // Pixel rows above itemHeight belong to row 0 and the rest to row 1.
            if (y < list.itemHeight()) {
                last_ink_row0 = std::max(last_ink_row0, y);
            } else {
                first_ink_row1 = std::min(first_ink_row1, y);
            }
            // first_ink_x is the leftmost text ink of row 0, where its text begins.
            if (y < list.itemHeight()) first_ink_x = std::min(first_ink_x, x);
        }
    }
    ASSERT_GE(last_ink_row0, 0);
    // At least 4 pixel rows without ink must lie between the lowest ink of row 0 and the highest
    // ink of row 1.
    EXPECT_GE(first_ink_row1 - last_ink_row0, 4) << "rows touch";
    EXPECT_LT(last_ink_row0, list.itemHeight()) << "row 0 runs into row 1";
    // The tick of row 0: its rightmost non-background column.
    int tick_right = -1;
    // Left of the text, any visible pixel whose channels add up to more than 150 is taken as part
    // of the tick.
    for (int x = 0; x < first_ink_x; ++x) {
        for (int y = 0; y < list.itemHeight(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 0 && (c.red() + c.green() + c.blue()) > 150) tick_right = std::max(tick_right, x);
        }
    }
    ASSERT_GE(tick_right, 0) << "no tick drawn";
    // At least 6 columns must lie between the tick's right edge and the first text ink.
    EXPECT_GE(first_ink_x - tick_right, 6) << "the tick touches the text";
}

TEST_F(DownloadScreenTest, TheFailurePagesHoldTheirOkButtonInsideTheCard)
{
    // Both rectangles come from the layout table, the same values the screen places its controls
    // by.
    const QRect ok = ToQRect(layout::At(table::kControls, table::kOk).rect);
    const QRect list = ToQRect(layout::At(table::kControls, table::kList).rect);
    // The card's left edge carries its red accent bar, which stops short of the card's ends: seen
    // level with the bottom of OK, the card reaches below the button.
    const auto accent_beside_ok = [&](const QImage& image) {
        // Scans the row of OK's bottom edge, from 30 px left of the list up to OK, for an opaque
        // strong red pixel.
        for (int x = list.left() - 30; x < ok.left(); ++x) {
            const QColor c = image.pixelColor(x, ok.bottom());
            if (c.alpha() > 200 && c.red() > 150 && c.green() < 120 && c.blue() < 120) return true;
        }
        return false;
    };
    // Checks both failure pictures in every language, each loaded straight from its file.
    for (int language = 0; language < kLanguageCount; ++language) {
        for (const std::string_view page : {table::kNoServer, table::kFailed}) {
            const QString path = LanguagePath(kResources, LanguageFolder(language), ToQString(page));
            const QImage image(path);
            ASSERT_FALSE(image.isNull()) << path.toStdString();
            EXPECT_TRUE(accent_beside_ok(image)) << path.toStdString();
        }
    }
}

}  // namespace
}  // namespace halvex
