/*
 * Keeps the number, label, colours and alarm reaction of one spot, line or box. The constructor
 * claims a number in the scene's set for that kind and the destructor gives it back. Results come
 * in through resultCleared and resultAlarm, which repaint the label and owner and signal the scene
 * to capture or record. The properties dialog opens without blocking and answers through a
 * callback that may arrive much later, so this state owns the dialog.
 */
#include "MeasureItemState.h"

#include "DebugExeParams.h"
#include "DlgItemFlagProInterface.h"
#include "QGraphicsItemStaticText.h"
#include "QGraphicsSceneDraw.h"
#include "UiTextTable.h"

#include <QDebug>
#include <QGraphicsItem>
#include <QKeyEvent>

namespace {
const char *const kPrefixes[3] = {"Sp%1", "Li%1", "Bx%1"};
}

MeasureItemState::MeasureItemState(QGraphicsItem *owner, QGraphicsSceneDraw *scene, int kind, int number)
    : m_owner(owner), m_scene(scene), m_kind(kind), m_label(new QGraphicsItemStaticText)
{
    if (std::set<int> *numbers = numberSet()) {
        if (number >= 0) {
            m_number = number;
            numbers->insert(number);
        } else {
            // Takes the lowest gap: with 0, 1 and 3 in use the new item gets 2. If all 65535
            // numbers are taken, m_number stays -1.
            for (int n = 0; n <= 65534; ++n) {
                if (!numbers->count(n)) {
                    m_number = n;
                    numbers->insert(n);
                    break;
                }
            }
        }
    } else {
        m_number = number;
    }
    // As a child of the owner the label is deleted with it, so the destructor here leaves it
    // alone.
    m_label->setParentItem(owner);
    m_label->setOutline(true);
    updateName();
    m_label->setColor(m_shown);
}

void MeasureItemState::updateName()
{
    // Numbers count from 0 but names from 1: spot 0 reads "Sp1".
    QString name = QString::fromLatin1(kPrefixes[m_kind]).arg(m_number + 1);
    // The spot in the last place of the capacity is the black-body spot.
    if (m_kind == 0 && m_scene && m_number == int(m_scene->objectCount()->points) - 1)
        name = UiTextTable::text(965); // "Blackbody"
    if (name != m_label->name())
        m_label->setName(name);
}

MeasureItemState::~MeasureItemState()
{
    // An open dialog closes with its item, without answering.
    m_propertiesDialog.reset();
    if (std::set<int> *numbers = numberSet())
        numbers->erase(m_number);
}

bool MeasureItemState::openPropertiesDialog(const PropertiesStep &prepare, PropertiesStep apply)
{
    if (m_propertiesOpen)
        return false;
    const DlgItemFlagProFactory factory = m_scene ? m_scene->itemDialogMaker() : DlgItemFlagProFactory();
    std::unique_ptr<DlgItemFlagProInterface> dialog = factory ? factory() : nullptr;
    if (!dialog) {
        qWarning() << "No item properties dialog available";
        return false;
    }
    prepare(*dialog);
    // A dialog closed earlier is let go here, never inside its own answer.
    m_propertiesDialog = std::move(dialog);
    // The dialog is stored and marked open before open() runs, because the callback checks the one
    // and clears the other.
    m_propertiesOpen = true;
    DlgItemFlagProInterface *const opened = m_propertiesDialog.get();
    opened->open([this, opened, apply = std::move(apply)](bool accepted) {
        // An answer from a dialog that has since been replaced is dropped.
        if (m_propertiesDialog.get() != opened)
            return;
        m_propertiesOpen = false;
        if (accepted)
            apply(*opened);
    });
    return true;
}

std::set<int> *MeasureItemState::numberSet() const
{
    if (!m_scene)
        return nullptr;
    switch (m_kind) {
    case 0: return &m_scene->spotNumbers;
    case 1: return &m_scene->lineNumbers;
    default: return &m_scene->boxNumbers;
    }
}

void MeasureItemState::setColor(const QColor &color)
{
    // Setting both colours takes the red off even during an alarm; the next alarmed result paints
    // it again.
    m_shown = color;
    m_chosen = color;
    m_label->setColor(color);
    m_owner->update();
}

bool MeasureItemState::inScene() const
{
    return m_scene && m_owner->scene() == m_scene;
}

void MeasureItemState::resultCleared()
{
    m_label->setValueText(QString());
    alarming = false;
    if (EnableImageRecord && inScene())
        emit m_scene->signal_StopRecordVideo();
}

void MeasureItemState::resultAlarm(bool alarm)
{
    if (alarm) {
        // Must be read before alarming is set below, or no episode would ever count as starting.
        const bool episodeStarts = !alarming;
        m_shown = QColor(255, 0, 0, 255);
        m_label->setColor(m_shown);
        alarming = true;
        m_owner->update();
        // Asked for on every alarmed result, not just the first, and even when the owner is
        // outside the scene; the signals below need it inside.
        if (EnableAlarmSound && m_scene)
            m_scene->playAlarmSound();
        if (!inScene())
            return;
        // One picture per alarm episode: a delivery every 300 ms would fill the disk.
        if (EnableImageCapture && episodeStarts)
            emit m_scene->signal_CaptureImage();
        if (EnableImageRecord)
            emit m_scene->signal_StartRecordAlarmVideo(m_kind, m_number);
        return;
    }
    // The alarm ends in the operator's chosen colour.
    alarming = false;
    // Repaints only on a real change, so steady results without an alarm cost no redraw.
    if (m_shown != m_chosen) {
        m_shown = m_chosen;
        m_label->setColor(m_shown);
        m_owner->update();
    }
    if (EnableImageRecord && inScene())
        emit m_scene->signal_StopRecordVideo();
}

bool MeasureItemState::deleteOnKey(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Delete)
        return false;
    if (inScene()) {
        // Selected first, so that the scene's deletion of the current item finds this owner.
        m_owner->setSelected(true);
        m_scene->deleteCurItem(); // deletes the owner and this state: nothing may follow
        return true;
    }
    event->accept();
    return true;
}
