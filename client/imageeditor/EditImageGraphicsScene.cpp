/*
 * Holds the analysis picture and the spots, lines, boxes and circles drawn over it, and turns
 * mouse, menu and dialog actions into changes of them. Shapes keep relative coordinates, fractions
 * of the picture's width and height, as their lasting position; RelayoutItems() derives scene
 * positions from these after a load, zoom, turn or view change. Stored records become shapes in
 * recreateShapes(), and GatherMtObjects() measures the shapes and turns them back into records for
 * saving or copying. Parameter setters pass a value to the picture, to an open sequence and to the
 * measuring shapes. The count of clockwise turns links the shown picture to a sequence's unturned
 * frames.
 */
#include "EditImageGraphicsScene.h"

#include "EditImageGraphicsItem.h"
#include "EditImageItemCircle.h"
#include "EditImageItemLine.h"
#include "EditImageItemPoint.h"
#include "EditImageItemRect.h"
#include "EmissivityRange.h"
#include "SeqVideoMap.h"
#include "UiTextTable.h"
#include "WidgetEditImage.h"

#include <QAction>
#include <QDebug>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Numbers run from 0 to this value inclusive, so a kind has room for 10000 of them.
constexpr int kLastNumber = 9999;
constexpr double kZoomStep = 0.1;
// From scale 1.0, nine steps of 0.1 lead down to about 0.1, and slot_zoomOut() refuses the tenth.
constexpr double kSmallestScale = 0.1;

int emissX1000Of(const MT_IMG_INFO &info)
{
    // Rounding matters here: 0.95 held as a float is slightly below 0.95, so truncating the
    // product would give 949 instead of 950.
    return int(std::lround(double(info.stMtPara.Emissivity) * 1000.0));
}

// A stored record without an emissivity (0, or above 1) cannot be measured.
bool unusableEmissivity(uint16_t emissX1000)
{
    return emissX1000 == 0 || emissX1000 > 1000;
}

// The static cast relies on type() alone: a kind number has to belong to exactly one class (1
// spot, 2 line, 3 box, 4 circle; the picture is 0). The result is a snapshot in stacking order,
// lowest item first.
template <class T>
QList<T *> itemsOfKind(const QGraphicsScene *scene, int kind)
{
    QList<T *> out;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder))
        if (item->type() == kind)
            out << static_cast<T *>(item);
    return out;
}

template <class T>
void sortByNumber(QList<T *> &list)
{
    // Stable, so shapes with equal numbers keep the stacking order that itemsOfKind() delivered.
    std::stable_sort(list.begin(), list.end(), [](auto *a, auto *b) { return a->number() < b->number(); });
}
} // namespace

EditImageGraphicsScene::EditImageGraphicsScene(QObject *parent)
    : QGraphicsScene(parent)
{
    m_picture = new EditImageGraphicsItem;
    // The scene owns the picture from here on and deletes it with its other items.
    addItem(m_picture);
}

// The base class destructor would also delete the shapes, but it runs after this class's members,
// the number sets among them, are destroyed. That is why spots, lines and boxes have to go here;
// circles and the picture are left to the base class.
EditImageGraphicsScene::~EditImageGraphicsScene()
{
    // Spots give their numbers back to this scene while they go.
    RemoveMtItems();
}

void EditImageGraphicsScene::CreateContextMenu(QWidget *parent)
{
    // The menus are built once; a later call keeps the first ones, with their first parent and the
    // texts looked up then.
    if (m_itemMenu)
        return;
    m_actionDelete = new QAction(UiTextTable::text(192), this);       // "Delete"
    m_actionEdit = new QAction(UiTextTable::text(193), this);         // "Edit"
    m_actionDeleteAll = new QAction(UiTextTable::text(72), this);     // "Delete All"
    connect(m_actionDelete, &QAction::triggered, this, &EditImageGraphicsScene::deleteCurItem);
    connect(m_actionEdit, &QAction::triggered, this, &EditImageGraphicsScene::editCurItem);
    connect(m_actionDeleteAll, &QAction::triggered, this, &EditImageGraphicsScene::deleteAllItem);
    m_itemMenu = new QMenu(parent);
    m_itemMenu->addAction(m_actionEdit);
    m_itemMenu->addAction(m_actionDelete);
    m_backgroundMenu = new QMenu(parent);
    m_backgroundMenu->addAction(m_actionDeleteAll);
}

JpgPlusImg *EditImageGraphicsScene::GetJpgPlusImg() const
{
    // Borrowed pointer into the picture item: callers must not delete it or keep it beyond the
    // picture's life.
    return m_picture ? m_picture->image() : nullptr;
}

// Sorted by number, which also fixes the order in which GatherMtObjects() writes the records.
QList<EditImageItemPoint *> EditImageGraphicsScene::spots() const
{
    auto out = itemsOfKind<EditImageItemPoint>(this, 1);
    sortByNumber(out);
    return out;
}

QList<EditImageItemLine *> EditImageGraphicsScene::lines() const
{
    auto out = itemsOfKind<EditImageItemLine>(this, 2);
    sortByNumber(out);
    return out;
}

QList<EditImageItemRect *> EditImageGraphicsScene::boxes() const
{
    auto out = itemsOfKind<EditImageItemRect>(this, 3);
    sortByNumber(out);
    return out;
}

QList<EditImageItemCircle *> EditImageGraphicsScene::circles() const
{
    // Circles stay in stacking order, since numbersOf() keeps no numbers for kind 4.
    return itemsOfKind<EditImageItemCircle>(this, 4);
}

// The kinds are counted separately, so a spot, a line and a box may carry the same number. Callers
// must handle the null result for other kinds.
std::set<int> *EditImageGraphicsScene::numbersOf(int kind)
{
    switch (kind) {
    case 1:
        return &m_spotNumbers;
    case 2:
        return &m_lineNumbers;
    case 3:
        return &m_boxNumbers;
    default:
        return nullptr;
    }
}

// Hands out the smallest free number and marks it as used: with 0, 1 and 3 taken the result is 2.
// Gaps left by deleted shapes are therefore filled first. Gives -1 for a kind without numbers or
// when the whole range is taken.
int EditImageGraphicsScene::TakeNumber(int kind)
{
    std::set<int> *numbers = numbersOf(kind);
    if (!numbers)
        return -1;
    for (int n = 0; n <= kLastNumber; ++n)
        if (!numbers->count(n)) {
            numbers->insert(n);
            return n;
        }
    return -1;
}

void EditImageGraphicsScene::GiveBackNumber(int kind, int number)
{
    // A negative number, such as the -1 of a failed TakeNumber(), is ignored, and erasing a number
    // that is not in the set changes nothing.
    if (std::set<int> *numbers = numbersOf(kind); numbers && number >= 0)
        numbers->erase(number);
}

// Moves a shape from number `current` to `wanted`. A refusal leaves the set unchanged, so the
// shape can simply keep its old number. With 2 and 5 in use, going from 2 to 5 fails, while going
// from 2 to 7 frees 2 and takes 7.
bool EditImageGraphicsScene::ClaimNumber(int kind, int current, int wanted)
{
    std::set<int> *numbers = numbersOf(kind);
    if (!numbers || wanted < 0 || wanted > kLastNumber)
        return false;
    // Has to come before the lookup below, which would find the shape's own number and refuse it.
    if (wanted == current)
        return true;
    if (numbers->count(wanted))
        return false;
    // The old number is released only after the checks have passed; earlier, a refusal would leave
    // the shape with a number another one could take.
    GiveBackNumber(kind, current);
    numbers->insert(wanted);
    return true;
}

void EditImageGraphicsScene::RemoveMtItems()
{
    // Cleared first, so that no pointer to a deleted shape remains for the mouse handlers.
    m_current = nullptr;
    // A snapshot, so removing items does not disturb the loop. It runs from the topmost item down,
    // which puts a child drawn over its parent before that parent, and it is looked at while it
    // still exists.
    const auto list = items();
    for (QGraphicsItem *item : list)
        if (item->type() >= 1 && item->type() <= 3 && !item->parentItem()) {
            // removeItem() hands ownership back to the caller, hence the delete that follows.
            // Child items are deleted together with their parent.
            removeItem(item);
            delete item;
        }
}

// Gives the spot the picture's emissivity (in thousandths), reflected temperature and distance.
// The picture is not checked for null here; callers do that.
void EditImageGraphicsScene::applyImageParams(EditImageItemPoint *spot) const
{
    const MT_IMG_INFO info = m_picture->image()->GetImageParams();
    spot->SetLocalParams(emissX1000Of(info), info.stMtPara.BKTemper, int(info.stMtPara.ObjDistX10));
}

void EditImageGraphicsScene::applyImageParams(EditImageItemLine *line) const
{
    const MT_IMG_INFO info = m_picture->image()->GetImageParams();
    line->SetLocalParams(emissX1000Of(info), info.stMtPara.BKTemper, int(info.stMtPara.ObjDistX10));
}

void EditImageGraphicsScene::applyImageParams(EditImageItemRect *box) const
{
    const MT_IMG_INFO info = m_picture->image()->GetImageParams();
    box->SetLocalParams(emissX1000Of(info), info.stMtPara.BKTemper, int(info.stMtPara.ObjDistX10));
}

// Measures anew with the shapes' current positions and parameters, ignoring failures. Circles are
// not measured.
void EditImageGraphicsScene::measureAll()
{
    for (EditImageItemPoint *spot : spots())
        spot->UpdateMt();
    for (EditImageItemLine *line : lines())
        line->UpdateMt();
    for (EditImageItemRect *box : boxes())
        box->UpdateMt();
}

EditImageItemLine *EditImageGraphicsScene::AddLineAt(const QPointF &scene1, const QPointF &scene2)
{
    auto *line = new EditImageItemLine(this);
    if (m_picture)
        applyImageParams(line);
    addItem(line);
    const QRectF r = sceneRect();
    // Relative ends divide by the scene's size: in a 640 x 480 scene the point (160, 120) becomes
    // (0.25, 0.25). The rectangle's offset is not used, and RelayoutItems() does not add it
    // either. An empty scene would mean a division by zero, so the relative ends are then left
    // alone.
    if (r.width() > 0 && r.height() > 0)
        line->SetRelEnds(QPointF(scene1.x() / r.width(), scene1.y() / r.height()),
                         QPointF(scene2.x() / r.width(), scene2.y() / r.height()));
    // The scene ends are set directly as well, so a single new line needs no relayout of the whole
    // scene.
    line->SetEnds(scene1, scene2);
    line->UpdateMt();
    return line;
}

EditImageItemRect *EditImageGraphicsScene::AddBoxAt(const QRectF &area)
{
    auto *box = new EditImageItemRect(this);
    if (m_picture)
        applyImageParams(box);
    addItem(box);
    const QRectF r = sceneRect();
    // The corners run clockwise from the top left, the same order recreateShapes() uses.
    const std::array<QPointF, 4> corners = {area.topLeft(), area.topRight(), area.bottomRight(), area.bottomLeft()};
    if (r.width() > 0 && r.height() > 0) {
        std::array<QPointF, 4> rel;
        for (size_t i = 0; i < 4; ++i)
            rel[i] = QPointF(corners[i].x() / r.width(), corners[i].y() / r.height());
        box->SetRelCorners(rel);
    }
    box->SetCorners(corners[0], corners[1], corners[2], corners[3]);
    box->UpdateMt();
    return box;
}

EditImageItemPoint *EditImageGraphicsScene::AddSpotAt(const QPointF &scenePos)
{
    auto *spot = new EditImageItemPoint(this);
    if (m_picture)
        applyImageParams(spot);
    addItem(spot);
    spot->setPos(scenePos);
    const QRectF r = sceneRect();
    if (r.width() > 0 && r.height() > 0)
        spot->SetRelPos(scenePos.x() / r.width(), scenePos.y() / r.height());
    // Comes last, once the parameters and both positions are in place.
    spot->UpdateMt();
    return spot;
}

// Turns the picture's stored records into shapes. Only relative positions are set while the shapes
// are built; the relayout and the measurement at the end apply to the whole set at once.
void EditImageGraphicsScene::recreateShapes()
{
    JpgPlusImg *image = GetJpgPlusImg();
    if (!image)
        return;
    int w = 0, h = 0;
    image->GetSize(&w, &h);
    // The size is the divisor for the relative coordinates below, so a picture without one gets no
    // shapes.
    if (w <= 0 || h <= 0)
        return;
    // A list of its own, so sorting does not reorder the picture's records. Shapes are created in
    // index order, and records with the same index keep their stored order.
    PointInfoList records = image->Spots();
    std::stable_sort(records.begin(), records.end(),
                     [](const PointInfo &a, const PointInfo &b) { return a.index < b.index; });
    for (const PointInfo &record : records) {
        auto *spot = new EditImageItemPoint(this);
        // The record goes in first, so that the picture's parameters can replace its own where the
        // emissivity is unusable.
        spot->SetPointInfo(record);
        // A record without an emissivity (0, or above 1) cannot be measured; it takes the
        // picture's own parameters instead of showing a meaningless value.
        if (unusableEmissivity(record.spot.EmissX1000))
            applyImageParams(spot);
        // A stored pixel comes back at its centre, so a quarter turn lands it on the turned
        // pixel (at its corner the turn would move it a pixel over).
        spot->SetRelPos((record.spot.stPt.x + 0.5) / w, (record.spot.stPt.y + 0.5) / h);
        addItem(spot);
    }
    LineInfoList lineRecords = image->Lines();
    std::stable_sort(lineRecords.begin(), lineRecords.end(),
                     [](const LineInfo &a, const LineInfo &b) { return a.index < b.index; });
    for (const LineInfo &record : lineRecords) {
        auto *line = new EditImageItemLine(this);
        line->SetLineInfo(record);
        if (unusableEmissivity(record.line.EmissX1000))
            applyImageParams(line);
        // Line ends are pixels, like spots, and also come back at the pixel's centre: x = 0 in a
        // 640 pixel wide picture gives 0.5 / 640, not 0.
        line->SetRelEnds(QPointF((record.line.StartPt.x + 0.5) / w, (record.line.StartPt.y + 0.5) / h),
                         QPointF((record.line.EndPt.x + 0.5) / w, (record.line.EndPt.y + 0.5) / h));
        addItem(line);
    }
    RectInfoList boxRecords = image->Boxes();
    std::stable_sort(boxRecords.begin(), boxRecords.end(),
                     [](const RectInfo &a, const RectInfo &b) { return a.index < b.index; });
    for (const RectInfo &record : boxRecords) {
        auto *box = new EditImageItemRect(this);
        box->SetRectInfo(record);
        if (unusableEmissivity(record.box.EmissX1000))
            applyImageParams(box);
        // Box corners are pixel edges, not pixels, so no half is added: a box over the full width
        // of a 640 pixel picture has the edges 0 and 640 and gets 0.0 and 1.0.
        const double x1 = double(record.box.TopLeft.x) / w, y1 = double(record.box.TopLeft.y) / h;
        const double x2 = double(record.box.DownRight.x) / w, y2 = double(record.box.DownRight.y) / h;
        box->SetRelCorners({QPointF(x1, y1), QPointF(x2, y1), QPointF(x2, y2), QPointF(x1, y2)});
        addItem(box);
    }
    // Gives the new shapes their scene positions, and has to run before they are measured and
    // shown.
    RelayoutItems();
    measureAll();
}

bool EditImageGraphicsScene::LoadFile(const QString &path)
{
    // On failure nothing changes: picture, shapes, turn count and dialog stay as they were.
    if (!m_picture || !m_picture->ReadFile(path))
        return false;
    // The count describes the picture being shown, and a newly read one has not been turned.
    m_rotateCount = 0;
    recreateShapes();
    if (m_dialog)
        m_dialog->ShowImageData(GetJpgPlusImg());
    return true;
}

void EditImageGraphicsScene::SetJpgPlusImg(const JpgPlusImg &image)
{
    if (!m_picture)
        return;
    m_picture->SetJpgPlusImg(image);
    // As after loading a file, the new picture counts as unturned and brings its own records.
    m_rotateCount = 0;
    recreateShapes();
    if (m_dialog)
        m_dialog->ShowImageData(GetJpgPlusImg());
}

void EditImageGraphicsScene::SetPalette(int index)
{
    if (m_picture)
        m_picture->SetPalette(index);
}

// The upper limit comes first. Both arguments are floats, so the compiler will not notice when
// they are swapped.
void EditImageGraphicsScene::SetRulerRange(float upper, float lower)
{
    m_rulerUpper = upper;
    m_rulerLower = lower;
    if (m_picture)
        m_picture->RulerToGray(upper, lower);
}

void EditImageGraphicsScene::SetEmissivity(float emissivity)
{
    if (!m_picture)
        return;
    // A value out of range stops here, before the picture, the sequence or a shape has taken it,
    // so they cannot end up with different values.
    if (!EmissivityInRange(emissivity)) {
        qWarning().noquote() << "Reruvere-VID: emissivity out of range, not applied:" << emissivity;
        return;
    }
    // The picture takes the thousandths the shapes keep, so both measure with the same value.
    const uint16_t e = EmissivityToX1000(emissivity);
    const float shown = float(e) / 1000.0f;
    m_picture->image()->SetEmissivity(shown);
    if (SeqVideoMap *map = m_picture->seqMap())
        map->SetEmissivity(shown); // every frame read from now on
    for (EditImageItemPoint *spot : spots())
        spot->SetEmissivity(e);
    for (EditImageItemLine *line : lines())
        line->SetEmissivity(e);
    for (EditImageItemRect *box : boxes())
        box->SetEmissivity(e);
}

// Passes the temperature on without a range check. Picture, sequence and shapes have to change
// together, or a frame read later would disagree with the shapes drawn on it.
void EditImageGraphicsScene::SetBackgroundTemper(float celsius)
{
    if (!m_picture)
        return;
    m_picture->image()->SetBackgroundTemper(celsius);
    if (SeqVideoMap *map = m_picture->seqMap())
        map->SetBackgroundTemper(celsius); // every frame read from now on
    for (EditImageItemPoint *spot : spots())
        spot->SetBackgroundTemper(celsius);
    for (EditImageItemLine *line : lines())
        line->SetBackgroundTemper(celsius);
    for (EditImageItemRect *box : boxes())
        box->SetBackgroundTemper(celsius);
}

// Takes the same scaled integer the shapes store, so nothing is converted on the way.
void EditImageGraphicsScene::SetDistant(int distX10)
{
    if (!m_picture)
        return;
    m_picture->image()->SetDistant(distX10);
    if (SeqVideoMap *map = m_picture->seqMap())
        map->SetDistant(distX10); // every frame read from now on
    for (EditImageItemPoint *spot : spots())
        spot->SetDistant(distX10);
    for (EditImageItemLine *line : lines())
        line->SetDistant(distX10);
    for (EditImageItemRect *box : boxes())
        box->SetDistant(distX10);
}

// Takes records from a picture turned clockwise back to the frame before the turns, changing the
// lists in place. Width and height are those of the turned picture. Example: a 640 x 480 frame
// turned once is 480 x 640, and its pixel (459, 10) goes back to (10, 479 - 459) = (10, 20). The
// turn count is reduced to 0 to 3, so -1 works as 3.
void EditImageGraphicsScene::UnturnRecords(PointInfoList &points, LineInfoList &lines, RectInfoList &rects, int width,
                                           int height, int clockwiseTurns)
{
    // One counter-clockwise quarter turn of a width x height frame: pixel (x, y) goes to
    // (y, width - 1 - x), pixel edge (x, y) to (y, width - x); the frame becomes height x width.
    for (int turn = 0; turn < ((clockwiseTurns % 4) + 4) % 4; ++turn) {
        // Captures the width by value, so it has to be created anew in each turn, after the swap
        // at the end of the previous one. The clamp stops a coordinate outside the frame from
        // wrapping around in the unsigned type: x = 500 at width 480 gives 0 rather than a huge
        // number.
        auto pixel = [width](MtXY &p) {
            const int x = p.x, y = p.y;
            p.x = uint16_t(y);
            p.y = uint16_t(std::max(0, width - 1 - x));
        };
        for (PointInfo &p : points)
            pixel(p.spot.stPt);
        for (LineInfo &l : lines) {
            pixel(l.line.StartPt);
            pixel(l.line.EndPt);
            pixel(l.line.MaxPt);
            pixel(l.line.MinPt);
        }
        for (RectInfo &r : rects) {
            // Edges turn without the -1 that pixels need. Top left and bottom right also change
            // roles, so they are found again by minimum and maximum: at width 480 the box (100,
            // 50)-(200, 90) becomes (50, 280)-(90, 380).
            const int x1 = r.box.TopLeft.x, y1 = r.box.TopLeft.y, x2 = r.box.DownRight.x, y2 = r.box.DownRight.y;
            const int nx1 = y1, nx2 = y2, ny1 = width - x1, ny2 = width - x2;
            r.box.TopLeft = {uint16_t(std::min(nx1, nx2)), uint16_t(std::max(0, std::min(ny1, ny2)))};
            r.box.DownRight = {uint16_t(std::max(nx1, nx2)), uint16_t(std::max(0, std::max(ny1, ny2)))};
            // Unlike the corners, the hottest and coldest points are pixels and turn as such.
            pixel(r.box.MaxPt);
            pixel(r.box.MinPt);
        }
        // The next turn starts from a frame whose sides have changed places.
        std::swap(width, height);
    }
}

int EditImageGraphicsScene::GetSeqFrameCount() const
{
    return m_picture ? m_picture->seqFrameCount() : 0;
}

int EditImageGraphicsScene::GetSeqCurrentIndex() const
{
    return m_picture ? m_picture->seqCurrentIndex() : 0;
}

void EditImageGraphicsScene::SetSeqCurrentIndex(int index)
{
    if (m_picture)
        m_picture->setSeqCurrentIndex(index);
}

// Returns false at the last frame, so a caller stepping through the sequence knows where to stop:
// with 10 frames, index 9 has no successor. Without a picture the count is 0 and the result is
// false too.
bool EditImageGraphicsScene::NextFrame(bool reload)
{
    if (!m_picture || GetSeqCurrentIndex() + 1 >= GetSeqFrameCount())
        return false;
    return GoToFrame(GetSeqCurrentIndex() + 1, reload);
}

bool EditImageGraphicsScene::GoToFrame(int index, bool reload)
{
    if (!m_picture || !m_picture->ShowSeqFrame(index))
        return false;
    // With `reload` the frame's own records become shapes and the view starts unturned. Without it
    // the shapes and the turn count stay, and ReplayRotation() can bring the frame to that turn.
    if (reload) {
        m_rotateCount = 0;
        recreateShapes();
        if (m_dialog)
            m_dialog->ShowImageData(GetJpgPlusImg());
    }
    return true;
}

// Turns only the picture. The shapes' relative coordinates already include the turns, and the
// count already names them, so neither changes here.
void EditImageGraphicsScene::ReplayRotation()
{
    if (!m_picture)
        return;
    for (int i = 0; i < m_rotateCount; ++i)
        m_picture->Rotate90(false);
    if (m_rotateCount)
        RelayoutItems();
}

// The caller owns the copy. It carries the shapes as they are in the scene now, freshly measured,
// not the records the picture was loaded with. Null when the picture is not radiometric or not
// valid, or when copying fails.
std::unique_ptr<JpgPlusImg> EditImageGraphicsScene::CopyCurrentPicture()
{
    if (!m_picture || !m_picture->isRadiometric() || !m_picture->image()->IsValid())
        return nullptr;
    auto copy = std::make_unique<JpgPlusImg>();
    if (!m_picture->image()->CopyTo(copy.get()))
        return nullptr;
    PointInfoList points;
    LineInfoList lines;
    RectInfoList rects;
    GatherMtObjects(points, lines, rects);
    copy->SetMtObjects(points, lines, rects);
    return copy;
}

void EditImageGraphicsScene::FitToView(int width, int height)
{
    if (!m_picture)
        return;
    m_picture->FitToView(width, height);
    RelayoutItems();
}

// Has to follow whatever changes the picture's size in the scene. The relative coordinates are
// only read, so repeated zooming adds no rounding error to them: (0.25, 0.5) lies at (160, 240) on
// a 640 x 480 picture and at (176, 264) once that is scaled by 1.1.
void EditImageGraphicsScene::RelayoutItems()
{
    if (!m_picture)
        return;
    const QRectF r = m_picture->mapRectToScene(m_picture->boundingRect());
    // The scene rectangle follows the picture, because the mouse handlers and the Add functions
    // divide by its size.
    setSceneRect(r);
    auto toScene = [&](const QPointF &rel) { return QPointF(rel.x() * r.width(), rel.y() * r.height()); };
    for (EditImageItemPoint *spot : spots())
        spot->setPos(toScene(spot->GetRelPos()));
    for (EditImageItemLine *line : lines()) {
        QPointF a, b;
        line->GetRelEnds(a, b);
        line->SetEnds(toScene(a), toScene(b));
    }
    for (EditImageItemRect *box : boxes()) {
        const auto c = box->GetRelCorners();
        box->SetCorners(toScene(c[0]), toScene(c[1]), toScene(c[2]), toScene(c[3]));
    }
    for (EditImageItemCircle *circle : circles()) {
        const auto c = circle->GetRelCorners();
        circle->SetCorners(toScene(c[0]), toScene(c[1]), toScene(c[2]), toScene(c[3]));
    }
    update();
}

void EditImageGraphicsScene::GatherMtObjects(PointInfoList &points, LineInfoList &lineList, RectInfoList &rectList)
{
    // The lists are replaced, not extended; whatever the caller had in them is lost.
    points.clear();
    lineList.clear();
    rectList.clear();
    // Every spot is kept, also one whose measurement fails (it is still saved).
    for (EditImageItemPoint *spot : spots()) {
        // Measured right before the record is taken, so the record holds current values.
        spot->UpdateMt();
        PointInfo info;
        spot->GetPointInfo(info);
        points << info;
    }
    // Lines and boxes that measure nothing (off the picture, one pixel) are left out.
    for (EditImageItemLine *line : lines())
        if (line->UpdateMt()) {
            LineInfo info;
            line->GetLineInfo(info);
            lineList << info;
        }
    for (EditImageItemRect *box : boxes())
        if (box->UpdateMt()) {
            RectInfo info;
            box->GetRectInfo(info);
            rectList << info;
        }
}

// Reports through `done`: before returning for a single picture, later for a sequence, which is
// written on a worker. `fileMode` matters only for a single picture.
void EditImageGraphicsScene::SaveToFile(int fileMode, std::function<void(bool written)> done)
{
    if (!m_picture || !m_dialog) {
        done(false);
        return;
    }
    PointInfoList points;
    LineInfoList lines;
    RectInfoList rects;
    GatherMtObjects(points, lines, rects);
    if (m_picture->seqMap()) {
        // A sequence keeps its frames as recorded: the items go back to the unturned frame.
        int w = 0, h = 0;
        m_picture->image()->GetSize(&w, &h);
        UnturnRecords(points, lines, rects, w, h, m_rotateCount);
        JpgPlusImg items;
        items.SetMtObjects(points, lines, rects);
        const int index = GetSeqCurrentIndex();
        // The scene may be gone when the worker finishes. The guarded pointer is then null, and
        // the callback leaves without touching the scene or calling `done`.
        const QPointer<EditImageGraphicsScene> self(this);
        const bool started = m_picture->SaveSequence(items, index, [self, done](bool written) {
            if (!self)
                return;
            // After the rewrite the frame is shown again as recorded, so the user's turns are
            // applied once more before the result is reported.
            self->ReplayRotation();
            done(written);
        });
        if (!started) {
            ReplayRotation();
            done(false);
        }
        return;
    }
    // Shapes, remark and info pairs have to be in the picture before SaveFile() writes it.
    m_picture->SetMtObjects(points, lines, rects);
    m_picture->SetNote(m_dialog->RemarkText());
    m_picture->SetInfoPairs(m_dialog->InfoPairsText());
    done(m_picture->SaveFile(fileMode));
}

void EditImageGraphicsScene::slot_zoomIn()
{
    if (!m_picture)
        return;
    // The step is added to the scale, not multiplied, and there is no upper limit. The shapes are
    // separate items that do not scale with the picture, hence the relayout.
    m_picture->setScale(m_picture->scale() + kZoomStep);
    RelayoutItems();
}

void EditImageGraphicsScene::slot_zoomOut()
{
    if (!m_picture)
        return;
    const double next = m_picture->scale() - kZoomStep;
    if (next < kSmallestScale)
        return;
    m_picture->setScale(next);
    RelayoutItems();
}

// Works on fractions, so the picture's size is not needed: clockwise (0.25, 0.1) becomes (0.9,
// 0.25), and the counter-clockwise formula leads back to (0.25, 0.1). Scene positions are not
// touched; callers do the relayout.
void EditImageGraphicsScene::rotateShapes(bool clockwise)
{
    auto turn = [clockwise](const QPointF &p) {
        return clockwise ? QPointF(1.0 - p.y(), p.x()) : QPointF(p.y(), 1.0 - p.x());
    };
    for (EditImageItemPoint *spot : spots()) {
        const QPointF p = turn(spot->GetRelPos());
        spot->SetRelPos(p.x(), p.y());
    }
    for (EditImageItemLine *line : lines()) {
        QPointF a, b;
        line->GetRelEnds(a, b);
        line->SetRelEnds(turn(a), turn(b));
    }
    // Takes the corners by value and keeps their indexes: after one clockwise turn, corner 0 of an
    // upright box has moved from the top left to the top right.
    auto turnCorners = [&](std::array<QPointF, 4> c) {
        for (QPointF &p : c)
            p = turn(p);
        return c;
    };
    for (EditImageItemRect *box : boxes())
        box->SetRelCorners(turnCorners(box->GetRelCorners()));
    for (EditImageItemCircle *circle : circles())
        circle->SetRelCorners(turnCorners(circle->GetRelCorners()));
}

void EditImageGraphicsScene::slot_rotateLeft()
{
    if (!m_picture)
        return;
    m_picture->Rotate90(true);
    rotateShapes(false);
    // Three clockwise turns equal one to the left; adding 3 instead of subtracting 1 keeps the
    // count within 0 to 3, so 0 becomes 3.
    m_rotateCount = (m_rotateCount + 3) % 4;
    RelayoutItems();
    // Comes after picture, shapes and scene positions agree again, so nothing is measured halfway
    // through the turn.
    measureAll();
}

void EditImageGraphicsScene::slot_rotateRight()
{
    if (!m_picture)
        return;
    m_picture->Rotate90(false);
    rotateShapes(true);
    // The fourth turn to the right brings the count from 3 back to 0.
    m_rotateCount = (m_rotateCount + 1) % 4;
    RelayoutItems();
    measureAll();
}

void EditImageGraphicsScene::deleteCurItem()
{
    // The first selected spot, line or box only.
    const auto selected = selectedItems();
    for (QGraphicsItem *item : selected)
        if (item->type() >= 1 && item->type() <= 3) {
            // The shape may still be the one under the mouse, and the pointer must not outlive it.
            if (item == m_current)
                m_current = nullptr;
            removeItem(item);
            delete item;
            return;
        }
}

void EditImageGraphicsScene::deleteAllItem()
{
    RemoveMtItems();
}

void EditImageGraphicsScene::editCurItem()
{
    const auto selected = selectedItems();
    // Opens the properties of the first selected spot, line or box; other selected items, circles
    // for instance, are passed over.
    for (QGraphicsItem *item : selected)
        switch (item->type()) {
        case 1:
            static_cast<EditImageItemPoint *>(item)->EditProperties();
            return;
        case 2:
            static_cast<EditImageItemLine *>(item)->EditProperties();
            return;
        case 3:
            static_cast<EditImageItemRect *>(item)->EditProperties();
            return;
        default:
            break;
        }
}

void EditImageGraphicsScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QGraphicsItem *item = itemAt(event->scenePos(), QTransform());
    // A hit on a child item of type 5 counts as a hit on the shape it belongs to.
    if (item && item->type() == 5)
        item = item->parentItem();
    if (item && item->type() >= 1 && item->type() <= 3) {
        // The base class delivers the event to the item. The picture itself has type 0, so a click
        // on it gets the background menu below.
        QGraphicsScene::contextMenuEvent(event);
        return;
    }
    if (m_backgroundMenu)
        m_backgroundMenu->popup(event->screenPos());
    event->accept();
}

void EditImageGraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Other buttons are not passed on to the items, so a right press neither draws nor changes the
    // selection.
    if (event->button() != Qt::LeftButton || !m_picture)
        return;
    m_pressPos = event->scenePos();
    m_current = nullptr;
    const bool onPicture = sceneRect().contains(m_pressPos);
    // A spot is finished with the press. Returning without the base class keeps the same press
    // from also selecting or dragging something.
    if (m_drawMode == 1 && onPicture) {
        clearSelection();
        EditImageItemPoint *spot = AddSpotAt(m_pressPos);
        spot->setSelected(true);
        m_current = spot;
        event->accept();
        return;
    }
    const QRectF r = sceneRect();
    const QPointF rel = r.width() > 0 && r.height() > 0
                            ? QPointF(m_pressPos.x() / r.width(), m_pressPos.y() / r.height())
                            : QPointF();
    if (m_drawMode == 2 && onPicture) {
        auto *line = new EditImageItemLine(this);
        applyImageParams(line);
        addItem(line);
        line->SetStartPos(m_pressPos);
        // Both ends start at the press point. If the mouse never moves, the release handler
        // removes the line again.
        line->SetRelEnds(rel, rel);
        m_current = line;
    } else if ((m_drawMode == 3 || m_drawMode == 4) && onPicture) {
        QGraphicsItem *shape = nullptr;
        if (m_drawMode == 3) {
            auto *box = new EditImageItemRect(this);
            applyImageParams(box);
            addItem(box);
            box->SetStartPos(m_pressPos);
            box->SetRelCorners({rel, rel, rel, rel});
            shape = box;
        } else {
            auto *circle = new EditImageItemCircle;
            addItem(circle);
            circle->SetStartPos(m_pressPos);
            circle->SetRelCorners({rel, rel, rel, rel});
            shape = circle;
        }
        m_current = shape;
    }
    // The new shape's end or corner at the press point takes the press, so the drag
    // stretches it.
    QGraphicsScene::mousePressEvent(event);
}

void EditImageGraphicsScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The base class goes first, so the item being dragged gets its release before the shape may
    // be deleted.
    QGraphicsScene::mouseReleaseEvent(event);
    m_releasePos = event->scenePos();
    // A click without a drag leaves a spot but no line, box or circle.
    if (m_current && m_drawMode != 0 && std::abs(m_releasePos.x() - m_pressPos.x()) <= 1e-12
        && std::abs(m_releasePos.y() - m_pressPos.y()) <= 1e-12 && m_current->type() >= 2
        && m_current->type() <= 4) {
        QGraphicsItem *shape = m_current;
        // Cleared before the delete, so the member never points at a deleted shape.
        m_current = nullptr;
        removeItem(shape);
        delete shape;
    }
    m_current = nullptr;
    // The drawing tool is dropped after the release. With a dialog this goes through its select
    // button handler; without one the mode is reset here.
    if (m_dialog)
        m_dialog->on__btnToolSelect_clicked();
    else
        m_drawMode = 0;
    // Runs after plain clicks too, so a shape that was moved or stretched shows values for its new
    // place.
    measureAll();
}

void EditImageGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    // Fills just the rectangle Qt asks to have redrawn.
    painter->fillRect(rect, QColor(49, 49, 49));
}
