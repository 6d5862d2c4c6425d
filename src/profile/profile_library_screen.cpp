/*
 * Builds and drives a library screen over ProfileFolderModel. The constructor places the buttons,
 * list and question label from the layout rows, fills the list from the model's names, and hides
 * the main screen's controls. List rows and model indexes stay equal because sorting is off and a
 * row is removed only when the model erases its entry. Double-click, the Delete key and the Yes
 * and No buttons go through LoadRow, AskDelete, AnswerYes and AnswerNo, which keep the model's
 * question flag and the label in step. The same label also carries notices, tracked in notice_.
 */
#include "profile/profile_library_screen.h"

#include <algorithm>

#include <QKeyEvent>

#include "app/active_profile_change.h"
#include "app/main_screen_model.h"
#include "app/main_screen_state.h"
#include "controller/device_link.h"
#include "controller/device_change_event.h"
#include "profile/delete_question.h"
#include "ui/fitted_label.h"
#include "ui/fonts.h"
#include "ui/hover_button.h"
#include "ui/layout_geometry.h"
#include "ui/screen_host.h"
#include "ui/transparent_list_box.h"

namespace halvex {
namespace {

constexpr int kItemHeight = 32;
const QColor kNormalText(250, 250, 250);
const QColor kSelectedText(80, 168, 168);
constexpr int kShadowOffset = 2;
const QColor kQuestionColour(255, 255, 255);
// The notices start at the smallest height of the question table: never the louder text.
constexpr int kNoticePixels = 15;

QString FromUtf16(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Every id asked for must be in rows, because the found iterator is dereferenced without a check.
const layout::Row& RowOf(std::span<const layout::Row> rows, int id)
{
    return *std::find_if(rows.begin(), rows.end(), [id](const layout::Row& row) { return row.id == id; });
}

}  // namespace

ProfileLibraryScreen::ProfileLibraryScreen(ScreenHost& host, const LibraryScreenIds& ids)
    : HostedScreen(host), ids_(ids), model_(host.model().data_folder(), ids.library)
{
    const int language = context().localisation.language;
    SetDimmed(ToQString(ids_.overlay));

    for (const int id : {ids_.close, ids_.yes, ids_.no}) {
        const layout::Row& row = RowOf(ids_.rows, id);
        (void)AddButton(id, ToQString(row.picture), ToQRect(row.rect), ToQString(row.name));
    }

    const layout::Row& list_row = RowOf(ids_.rows, ids_.list);
    list_ = new CTransparentListBox(this);
    Place(list_, ToQRect(list_row.rect));
    list_->setAccessibleName(ToQString(list_row.name));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSortingEnabled(false);  // the model sorts; rows stay its indexes
    ListLookOptions look;
    look.normal = kNormalText;
    look.selected = kSelectedText;
    look.shadow = true;
    look.shadow_offset = kShadowOffset;
    list_->SetUp(QString::fromLatin1(kTextFace), look);
    list_->SetItemHeight(kItemHeight);
    // The double-clicked row is the model index, since the list holds model_.names() in order.
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { LoadRow(list_->row(item)); });
    RegisterControl(ids_.list, list_);

    const DeleteQuestion wording = DeleteQuestionFor(language, ids_.library);
    // The language's character height is kept so that ShowQuestion can restore it after a notice
    // has shrunk the label to kNoticePixels.
    question_pixels_ = wording.char_height;
    QFont font(QString::fromLatin1(kTextFace));
    font.setWeight(QFont::Bold);
    question_ = new FittedLabel(font, question_pixels_, kQuestionColour, this);
    // The languages' y positions are where the first line starts.
    question_->SetPlacement(BlockPlacement::kTop);
    Place(question_, wording.box);
    question_->setText(FromUtf16(wording.text));
    RegisterControl(ids_.question, question_);

    // The question, Yes and No stay hidden until the Delete key asks.
    HideQuestionArea();
    FillList();
    host.HideMainControls();
}

void ProfileLibraryScreen::FillList()
{
    list_->clear();
    list_->addItems(model_.names());
}

int ProfileLibraryScreen::selected_row() const
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    // With nothing selected this gives -1, which the model's ValidIndex treats as no item.
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void ProfileLibraryScreen::HideQuestionArea()
{
    question_->hide();
    Control(ids_.yes)->hide();
    Control(ids_.no)->hide();
    // Clearing notice_ here means that any hiding of the area also forgets a notice that was
    // shown.
    notice_.reset();
}

void ProfileLibraryScreen::ShowQuestion()
{
    notice_.reset();
    const DeleteQuestion wording = DeleteQuestionFor(context().localisation.language, ids_.library);
    question_->SetWantedPixels(question_pixels_);
    // The wording is fetched again, so it follows the current language rather than the one at
    // construction.
    question_->setText(FromUtf16(wording.text));
    question_->show();
    Control(ids_.yes)->show();
    Control(ids_.no)->show();
}

void ProfileLibraryScreen::ShowNotice(LibraryNotice notice)
{
    notice_ = notice;
    Control(ids_.yes)->hide();
    Control(ids_.no)->hide();
    // Notices reuse the question label at the small size with Yes and No hidden, so a notice
    // cannot be answered.
    question_->SetWantedPixels(kNoticePixels);
    question_->setText(FromUtf16(LibraryNoticeText(notice, context().localisation.language)));
    question_->show();
}

void ProfileLibraryScreen::LoadRow(int row)
{
    if (closing()) return;
    if (model_.delete_question_shown()) {
        model_.AnswerNo();  // a load answers the question: nothing is deleted
    }
    HideQuestionArea();
    const LibraryLoadOutcome outcome = model_.Load(row, host().image());
    // An invalid row is ignored silently. Any other failed load, whether the file is gone or
    // refused, shows a notice and leaves the screen open.
    if (outcome.status == LibraryLoadStatus::kNoItem) return;
    if (!outcome.loaded()) {
        ShowNotice(LibraryNotice::kLoadRefused);
        return;
    }
    // Only after a successful load does the main screen model take the name and path, and the name
    // is shown before the screen closes.
    AdoptActiveProfile(host().model(), outcome.name, outcome.path);
    host().ShowProfileName();
    Close();
}

void ProfileLibraryScreen::AskDelete()
{
    if (closing()) return;
    // The question shows only when a row is selected; with none selected, the model's flag stays
    // false.
    if (model_.AskDelete(selected_row())) ShowQuestion();
}

void ProfileLibraryScreen::AnswerYes()
{
    const int row = selected_row();
    const LibraryDeleteOutcome outcome = model_.AnswerYes(row);
    HideQuestionArea();
    if (outcome.removed_from_list()) {
        // Taking the same row the model erased keeps the list in step; the item taken out is
        // deleted here.
        delete list_->takeItem(row);
        list_->clearSelection();
    } else if (outcome.status != LibraryDeleteStatus::kNoItem) {
        ShowNotice(LibraryNotice::kDeleteFailed);
    }
}

void ProfileLibraryScreen::AnswerNo()
{
    model_.AnswerNo();
    HideQuestionArea();
}

void ProfileLibraryScreen::OnCommand(int id)
{
    if (id == ids_.close) {
        // Only the My Profiles screen, and only through its close button, derives the active
        // slot's switches again; a load closes through Close without this step.
        if (ids_.library == ProfileLibrary::kMyProfiles) {
            host().DeriveSlotSwitches(host().image().active_slot());
            host().RefreshSwitchButtons();
        }
        Close();
    } else if (id == ids_.yes) {
        AnswerYes();
    } else if (id == ids_.no) {
        AnswerNo();
    }
}

void ProfileLibraryScreen::OnClose()
{
    host().ShowMainControls();
    // The host's state records the main controls as visible again, matching the ShowMainControls
    // call above.
    host().state().main_controls_visible = true;
    // A load may have replaced the active record: the back-button switches follow it again.
    RederiveMacroSwitches(host().model());
    host().RefreshSwitchButtons();
}

void ProfileLibraryScreen::OnDeviceChange(const DeviceChangeEvent& event)
{
    // The maker's list shows and hides with every change; the others follow the pad.
    const bool maker = ids_.library == ProfileLibrary::kMakerProfiles;
    const bool open = host().device_link().device_open();
    // For example, the maker screen shows on every arrival. A My Profiles screen shows on arrival
    // only if the link reports the device open, and hides on removal only once it reports the
    // device closed.
    if (event.change == DeviceChange::Arrival && (maker || open)) {
        show();
        raise();
    } else if (event.change == DeviceChange::Removal && (maker || !open)) {
        hide();
    }
}

void ProfileLibraryScreen::keyPressEvent(QKeyEvent* event)
{
    // The list and the buttons leave the Delete key to their screen.
    if (event->key() == Qt::Key_Delete) {
        AskDelete();
        event->accept();
        return;
    }
    HostedScreen::keyPressEvent(event);
}

}  // namespace halvex
