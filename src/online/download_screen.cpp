/*
 * Runs the profile download screen. The constructor builds the buttons, progress picture, waiting
 * text and list from the download layout table, then starts a list job on the host's job runner.
 * Worker results come back as posted callbacks and go into DownloadScreenModel; SyncRows and
 * Render then redraw the widgets from the model's state. Total failures travel as control messages
 * that switch the model to a failure page. Closing stops both jobs and hands the shared profile
 * source to a worker to release.
 */
#include "online/download_screen.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <QDir>
#include <QFile>
#include <QListWidgetItem>

#include "app/main_screen_state.h"
#include "l10n/localized_texts.h"
#include "online/profile_download.h"
#include "profile/ansi_code_page.h"
#include "profile/profile_file.h"
#include "ui/fonts.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/mask_static.h"
#include "ui/screen_host.h"
#include "ui/transparent_list_box.h"

namespace halvex {
namespace {

namespace table = layout::download;
using online::DownloadEvent;
using online::TotalFailure;

constexpr int kItemHeight = 30;
// 20 px names in 30 px rows leave a clear band between rows; the ticks keep 4 px off every edge.
constexpr int kRowFontPixels = 20;
constexpr int kMarkGap = 10;
constexpr int kShadowOffset = 2;
const QColor kNormalText{250, 250, 250};
const QColor kSelectedText{80, 168, 168};

// Character heights of the waiting text: English is taller, every other language 26.
constexpr int kEnglishWaitPixels = 28;
constexpr int kOtherWaitPixels = 26;
// Used when TextsFor has no texts for the current language.
constexpr char16_t kDefaultWaitText[] = u"Contacting download server,\nplease wait for a moment...";

// Each list item carries its model row id under this role, so selections map back to rows even
// after earlier rows have been removed.
constexpr int kIdRole = Qt::UserRole;

QString PictureName(std::string_view name) { return ToQString(name); }

using Layout = ScreenLayout<table::kControls>;

}  // namespace

// Render touches every widget (the three buttons, progress_, list_, waiting_), so it runs only
// after all of them exist; the source and the list job come last.
CDownLoadProfile::CDownLoadProfile(ScreenHost& host, DownloadScreenOptions options)
    : HostedScreen(host), options_(std::move(options))
{
    SetDimmed(PictureName(table::kOverlay));
    // Each button takes its picture, rectangle and accessible name from its row in the layout
    // table, looked up by id.
    for (const int id : {table::kClose, table::kOk, table::kDownload}) {
        const layout::Row& row = Layout::Row(id);
        (void)AddButton(id, PictureName(row.picture), ToQRect(row.rect), ToQString(row.name));
    }
    // frames_ is sized from kFrames, so index i holds picture kFrames[i], which is the index the
    // model's frame() selects in Render.
    for (std::size_t i = 0; i < frames_.size(); ++i) frames_[i] = LoadPicture(PictureName(table::kFrames[i]));
    success_ = LoadPicture(PictureName(table::kSuccess));

    progress_ = new CMaskStatic(this);
    Place(progress_, ToQRect(Layout::Row(table::kProgress).rect));
    RegisterControl(table::kProgress, progress_);

    host.HideMainControls();
    SetUpWaitingText();
    SetUpList();
    // Over the list it sits on: the list paints its rows over a copy of the screen behind it.
    waiting_->raise();
    Render();

    // Without make_source, source_ stays null, both jobs return at once, and the waiting text
    // stays up because the model starts with waiting set.
    source_ = options_.make_source ? options_.make_source() : nullptr;
    StartListJob();
}

CDownLoadProfile::~CDownLoadProfile()
{
    // Stops the jobs first, so a worker still running sees its stop token before the source is
    // handed off.
    StopJobs();
    ReleaseSource();
}

QString CDownLoadProfile::download_folder() const
{
    return QDir(options_.data_folder).filePath(QLatin1String(kMakerProfileFolder));
}

void CDownLoadProfile::SetUpWaitingText()
{
    const int language = context().localisation.language;
    const auto texts = TextsFor(language);
    const QString text = texts ? QString::fromUtf16(texts->download_wait.data(),
                                                    static_cast<qsizetype>(texts->download_wait.size()))
                               : QString::fromUtf16(kDefaultWaitText);
    // English, or any language without texts (which falls back to the English default wording),
    // aims at 28 px; every other language aims at 26 px.
    const int wanted = language == kEnglish || !texts ? kEnglishWaitPixels : kOtherWaitPixels;

    waiting_ = new QLabel(this);
    const QRect rect = ToQRect(Layout::Row(table::kWaitText).rect);
    Place(waiting_, rect);
    waiting_->setAttribute(Qt::WA_TranslucentBackground);
    waiting_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = waiting_->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    waiting_->setPalette(palette);
    QFont font(QString::fromLatin1(kTextFace));
    font.setBold(true);
    // The table's heights are what we aim for; long wordings get smaller rather than cut.
    waiting_fit_ = FitText(font, text, rect.size(), wanted);
    font.setPixelSize(waiting_fit_.pixels);
    waiting_->setFont(font);
    waiting_->setWordWrap(true);
    waiting_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    waiting_->setText(text);
    RegisterControl(table::kWaitText, waiting_);
}

void CDownLoadProfile::SetUpList()
{
    list_ = new CTransparentListBox(this);
    Place(list_, ToQRect(Layout::Row(table::kList).rect));
    // MultiSelection makes each click toggle its row, so several profiles can be ticked at once.
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setSortingEnabled(false);
    list_->setAccessibleName(ToQString(Layout::Row(table::kList).name));
    ListLookOptions look;
    look.normal = kNormalText;
    look.selected = kSelectedText;
    look.shadow = true;
    look.shadow_offset = kShadowOffset;
    look.font_pixels = kRowFontPixels;
    look.mark_gap = kMarkGap;
    list_->SetUp(QString::fromLatin1(kTextFace), look);
    list_->SetMarks(LoadPicture(PictureName(table::kTickOn)), LoadPicture(PictureName(table::kTickOff)));
    list_->SetItemHeight(kItemHeight);
    RegisterControl(table::kList, list_);
}

void CDownLoadProfile::StartListJob()
{
    if (!source_) return;
    const AnsiCodePage* code_page = &AnsiCodePage::ForLanguage(context().localisation.language);
    list_job_ = host().jobs().Start(
        *this, [source = source_, code_page](std::stop_token stop, JobPost<CDownLoadProfile> post) {
            online::ListOutcome outcome = online::RunListWorker(*source, *code_page, stop);
            if (stop.stop_requested()) return;
            post([outcome = std::move(outcome)](CDownLoadProfile& screen) { screen.OnListFinished(outcome); });
        });
}

void CDownLoadProfile::OnListFinished(const online::ListOutcome& outcome)
{
    // Results posted after the screen began closing are dropped.
    if (closing()) return;
    model_.ListFinished(outcome);
    SyncRows();
    Render();
    // Failures are sent on as control messages, so OnControlMessage switches the page the same way
    // for both jobs.
    if (outcome.failure == TotalFailure::kServerContact) SendMessage(this, WM_SERVER_CONTACT_FAILED);
    if (outcome.failure == TotalFailure::kDownload) SendMessage(this, WM_PROFILE_DOWNLOAD_FAILED);
}

void CDownLoadProfile::StartDownload()
{
    if (!source_) return;
    std::vector<int> selected;
    // Ids come from kIdRole rather than row positions, which shift as fetched rows are removed.
    for (const QListWidgetItem* item : list_->selectedItems()) selected.push_back(item->data(kIdRole).toInt());
    auto batch = model_.PressDownload(selected);
    // No batch is returned when nothing downloadable is ticked or a download is already running;
    // then nothing changes and no job starts.
    if (!batch) return;
    Render();
    // encodeName gives the folder in the file system's local 8-bit encoding for std::filesystem.
    const std::filesystem::path folder(QFile::encodeName(download_folder()).toStdString());
    download_job_ = host().jobs().Start(
        *this, [source = source_, batch = std::move(*batch), folder](std::stop_token stop,
                                                                     JobPost<CDownLoadProfile> post) {
            (void)online::RunDownloadWorker(*source, batch, folder, stop, [&post](const DownloadEvent& event) {
                // Every event is posted separately, so the screen redraws after each step of the
                // batch.
                post([event](CDownLoadProfile& screen) { screen.OnDownloadEvent(event); });
            });
        });
}

void CDownLoadProfile::OnDownloadEvent(const DownloadEvent& event)
{
    if (closing()) return;
    // A total failure skips model_.Apply and goes through the same message path as a list failure.
    if (event.kind == DownloadEvent::Kind::kTotalFailure) {
        SendMessage(this, event.failure == TotalFailure::kServerContact ? WM_SERVER_CONTACT_FAILED
                                                                         : WM_PROFILE_DOWNLOAD_FAILED);
        return;
    }
    model_.Apply(event);
    SyncRows();
    Render();
}

bool CDownLoadProfile::OnControlMessage(const ControlMessageEvent& message)
{
    switch (message.message()) {
        case WM_SERVER_CONTACT_FAILED: model_.ShowFailure(TotalFailure::kServerContact); break;
        case WM_PROFILE_DOWNLOAD_FAILED: model_.ShowFailure(TotalFailure::kDownload); break;
        default: return HostedScreen::OnControlMessage(message);
    }
    Render();
    return true;
}

void CDownLoadProfile::OnCommand(int id)
{
    switch (id) {
        case table::kDownload: StartDownload(); break;
        case table::kClose:
        // Close and OK both close the screen: Close is shown on the list page and OK on the
        // failure pages.
        case table::kOk: Close(); break;
        default: break;
    }
}

void CDownLoadProfile::OnClose()
{
    StopJobs();
    ReleaseSource();
    host().ShowMainControls();
    // Recorded in the shared state as well as shown, so the main screen knows its controls are
    // back.
    host().state().main_controls_visible = true;
}

void CDownLoadProfile::StopJobs()
{
    list_job_.RequestStop();
    download_job_.RequestStop();
}

void CDownLoadProfile::ReleaseSource()
{
    // Moving out of source_ leaves it null, so the second call (OnClose, then the destructor)
    // returns here.
    if (!source_) return;
    // Its goodbye to the server may wait on the network: said on a worker, never here. A job
    // still running holds the source until it returns.
    host().jobs().Start([source = std::move(source_)](std::stop_token) mutable { source.reset(); });
}

void CDownLoadProfile::SyncRows()
{
    const auto& rows = model_.rows();
    // Walks from the end, so removing item i leaves the indices still to be visited unchanged.
    for (int i = list_->count(); i-- > 0;) {
        const int id = list_->item(i)->data(kIdRole).toInt();
        const bool kept = std::any_of(rows.begin(), rows.end(), [id](const DownloadRow& row) { return row.id == id; });
        if (!kept) delete list_->takeItem(i);
    }
    // Only an empty list is filled. Once rows exist, later calls only drop the rows the model
    // removed, which keeps the user's ticks on the rest.
    if (list_->count() > 0) return;
    for (const DownloadRow& row : rows) {
        auto* item = new QListWidgetItem(row.entry.name, list_);
        item->setData(kIdRole, row.id);
        if (!row.entry.downloadable()) {
            // Listed so the user sees it, never ticked, never fetched.
            item->setFlags(Qt::ItemIsEnabled);
            item->setToolTip(QString::fromLatin1(online::RefusalText(row.entry.refusal).data()));
        }
    }
}

void CDownLoadProfile::Render()
{
    const DownloadPage page = model_.page();
    const bool listing = page == DownloadPage::kList;
    // Each failure page puts its own overlay picture over the screen.
    if (!listing) SetOverlay(PictureName(page == DownloadPage::kServerContactFailed ? table::kNoServer : table::kFailed));
    Control(table::kClose)->setVisible(listing);
    Control(table::kDownload)->setVisible(listing);
    Control(table::kOk)->setVisible(!listing);
    list_->setVisible(listing);
    waiting_->setVisible(listing && model_.waiting_text_visible());
    // Off the list page the progress picture is always hidden, whatever the model holds.
    switch (listing ? model_.progress() : ProgressLook::kHidden) {
        case ProgressLook::kHidden: progress_->hide(); break;
        case ProgressLook::kFrame:
            progress_->SetPicture(frames_[static_cast<std::size_t>(model_.frame())]);
            progress_->show();
            break;
        case ProgressLook::kSuccess:
            progress_->SetPicture(success_);
            progress_->show();
            break;
    }
}

}  // namespace halvex
