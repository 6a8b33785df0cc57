#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <memory>
#include <set>

class DlgItemFlagProInterface;
class QGraphicsItem;
class QGraphicsItemStaticText;
class QGraphicsSceneDraw;
class QKeyEvent;

// What spots, lines and boxes share: number, colours, label, result flags, the reaction to
// the camera's alarm flag and the local alarm setting. Each item holds one.
class MeasureItemState
{
public:
    // kind: 0 spot, 1 line, 2 box. number < 0 takes the lowest free number of the kind.
    MeasureItemState(QGraphicsItem *owner, QGraphicsSceneDraw *scene, int kind, int number);
    ~MeasureItemState();

    QGraphicsSceneDraw *scene() const { return m_scene; }
    int kind() const { return m_kind; }
    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    QGraphicsItemStaticText *label() const { return m_label; }
    // The label's name from the number and the scene's spot capacity.
    void updateName();

    QColor shownColor() const { return m_shown; }
    QColor chosenColor() const { return m_chosen; }
    void setColor(const QColor &color);

    bool hasResult = false;
    bool alarming = false;
    int tempUnit = 0;
    int localAlarmMode = 0;
    float localUpper = 0.0f;
    float localLower = 0.0f;

    // The result carried no value: empty value text, alarm episode ends, colours stay.
    void resultCleared();
    // A result arrived with the given alarm flag (bit 0 of AlarmlFlag).
    void resultAlarm(bool alarm);

    // Whether the owner is in its scene (items outside a scene change only locally).
    bool inScene() const;

    // The Delete key: in a scene the owner is selected and deleted there, which destroys the
    // owner and this state, so the caller returns at once; outside a scene the key is only
    // taken. False for any other key.
    bool deleteOnKey(QKeyEvent *event);

    // Opens the owner's properties dialog without waiting for it: `prepare` fills it, `apply`
    // runs once the operator accepts. The dialog belongs to this state, so an owner deleted
    // while its dialog is open (by the scene's refresh, a new play) takes the dialog with it
    // and nothing is applied. False when no dialog is available or one is open already.
    using PropertiesStep = std::function<void(DlgItemFlagProInterface &)>;
    bool openPropertiesDialog(const PropertiesStep &prepare, PropertiesStep apply);

private:
    std::set<int> *numberSet() const;

    QGraphicsItem *m_owner;
    QGraphicsSceneDraw *m_scene;
    int m_kind;
    int m_number = -1;
    QColor m_shown = QColor(255, 255, 255, 255);
    QColor m_chosen = QColor(255, 255, 255, 255);
    QGraphicsItemStaticText *m_label;
    bool m_propertiesOpen = false;
    // Last, so it goes first: the dialog never outlives what it edits.
    std::unique_ptr<DlgItemFlagProInterface> m_propertiesDialog;
};
