#pragma once

#include "EditImageGraphicsScene.h"
#include "ImageEditor.h"
#include "MtItems.h"
#include "widgetTwoHandles.h"
#include "WidgetRotate.h"
#include "WidgetZoom.h"

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include <vector>

class JpgPlusImg;
class QMenu;
class QTimer;
class TableItemValueEdit;

namespace Ui {
class WidgetEditImage;
}

// The image analysis editor: a saved radiometric picture re-analysed with the operator's own
// spots, turned, zoomed and saved back. exec() returns Accepted only after a save that wrote.
class WidgetEditImage : public QDialog, public ImageEditor
{
    Q_OBJECT
public:
    explicit WidgetEditImage(QWidget *parent = nullptr);
    ~WidgetEditImage() override;

    void SetFileModeBySuffix(const QString &path) override;
    void SetFileMode(int mode) override;
    void SetFileList(const std::vector<QString> &paths, unsigned index) override;
    void SetJpgPlusImg(const JpgPlusImg *image) override;
    JpgPlusImg *GetJpgPlusImg() const override;

    // Called back by the scene.
    QString RemarkText() const;
    QString InfoPairsText() const;
    void ShowImageData(const JpgPlusImg *image);

    // The right-hand panel's tables.
    void InitTables();
    void UpdateResultTable();
    void InitNotesTable();
    int NotesRowOf(const QWidget *cell) const;
    void SetInfoPairsText(const QString &text);

    // Sequence playback.
    void StartSeqPlay();
    void UpdateFrameSlider();
    void ReapplyRotation(int quarterTurns);
    int frameInterval() const { return m_frameInterval; }

    int fileMode() const { return m_mode; }
    bool isSaved() const { return m_saved; }
    // A sequence is being rewritten: the editor takes no input but closing meanwhile.
    bool isSaving() const { return m_saving; }
    EditImageGraphicsScene *scene() { return &m_scene; }
    WidgetRotate *rotatePopup() { return &m_rotate; }
    WidgetZoom *zoomPopup() { return &m_zoom; }
    QTimer *updateTimer() const { return m_timer; }
    const PointInfoList &pointResults() const { return m_pointInfo; }
    const LineInfoList &lineResults() const { return m_lineInfo; }
    const RectInfoList &rectResults() const { return m_rectInfo; }
    QMenu *paletteMenu() const { return m_paletteMenu; }
    QAction *paletteAction(int index) const;
    int rulerPalette() const { return m_rulerPalette; }
    float fullRangeMax() const { return m_fullMax; }
    float fullRangeMin() const { return m_fullMin; }
    double lowFraction() const { return m_low; }
    double highFraction() const { return m_high; }
    // Palette menu, ruler strip and range bar.
    void SetRulerPalette(int index);
    void SetHandlesToRange(float high, float low);
    void ApplyRulerRange();
    void UpdateRulerFractions();
    void PlaceHandlesAroundCentre();
    void LayoutCentreFromFractions(double low, double high);
    void SetRulerFractions(double low, double high);
    Ui::WidgetEditImage *form() const { return m_ui; }

    // Opens a file the way the title bar's Open File does: one-entry list, modal; its shapes
    // open `itemDialog` (none: no properties dialog).
    static int openFile(const QString &path, const DlgItemFlagProFactory &itemDialog = {});
    // The maker the pages that open the editor (library, report) are handed; the editors it
    // makes are handed `itemDialog`.
    static ImageEditor::Maker pageEditor(const DlgItemFlagProFactory &itemDialog = {});

public slots:
    int exec() override { return QDialog::exec(); }
    void on__btnToolSelect_clicked();
    void on__btnClose_clicked();
    void on__btnRotate_clicked();
    void on__btnZoom_clicked();
    void on__btnToolDrawPoint_clicked();
    void on__btnToolDrawLine_clicked();
    void on__btnToolDrawRect_clicked();
    void on__btnToolDrawCircle_clicked();
    void on__btnNext_clicked();
    void on__btnPrevious_clicked();
    void on__btnMin_clicked();
    void on__btnRestore_clicked();
    void on__btnMax_clicked();
    void on__btnSave_clicked();
    void on__btnSaveAndClose_clicked();
    void on__btnCancel_clicked();
    void slot_updateMt();
    void on__btnSelectPalettes_clicked();
    void on__btnAutoAdjustRuler_clicked();
    void slot_SetBlackHot() { choosePalette(0); }
    void slot_SetWhiteHot() { choosePalette(1); }
    void slot_SetIron() { choosePalette(2); }
    void slot_SetRainbow() { choosePalette(3); }
    void slot_SetLava() { choosePalette(4); }
    void slot_SetRainbowHC() { choosePalette(5); }
    void slot_SetMoltenMetal() { choosePalette(6); }
    void slot_SetBlueRed() { choosePalette(7); }
    void slot_SetAmber() { choosePalette(8); }
    void slot_SetRulerAmberReversal() { choosePalette(9); }
    void slot_SetRulerArctic() { choosePalette(10); }
    void slot_SetRulerHighContrast() { choosePalette(11); }
    void slot_SetRulerGrayReversal() { choosePalette(12); }
    void slot_SetRulerHTRed() { choosePalette(13); }
    void slot_SetRulerLTBlue() { choosePalette(14); }
    void LeftHandleWillMoveTo(int x);
    void CenterHandleWillMoveTo(int x);
    void RightHandleWillMoveTo(int x);
    void EndMove(HandleType type);
    void HistogramWidgetResize(QSize newSize, QSize oldSize);
    void SetStallRange(float max, float min);
    void on__tableWidgetParameter_cellChanged(int row, int column);
    void on__btnPlaySeq_clicked();
    void on__btnPauseSeq_clicked();
    void on__btnPlayLastSeq_clicked();
    void on__btnPlayNextSeq_clicked();
    void on__horizontalSliderControlFrame_valueChanged(int value);
    void on__horizontalSliderControlFrame_sliderMoved(int) {}
    void on__comboBoxFps_currentIndexChanged(const QString &text);
    void on__btnLoopPlay_clicked() {}
    void on__btnCaptureSeq_clicked();
    void slot_CaptureDir(QString) {}
    void AddLineNotes(QWidget *cell);
    void SubLineNotes(QWidget *cell);
    void slot_changeNoteItem();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowFileAt();
    void checkTool(QWidget *button);
    // Saves what is shown, then runs `then` (also when nothing was saved).
    void save(std::function<void()> then = {});
    void saveEnded(bool written, bool inMemory, bool ticking);
    void closePath();
    void choosePalette(int index);
    void buildPaletteMenu();
    QString rulerText(float celsius) const;
    void pausePlayback();
    // After a frame was read: the picture turned as before, results and slider current.
    void frameShown();
    void addNotesRow(int row, const QString &labelHint, const QString &valueHint);
    TableItemValueEdit *notesCell(int row, int column) const;
    // A typed parameter that cannot be used: the cell shows `inUse` again and says why.
    void refuseParameter(int row, const QString &inUse);
    // The row's tool tip: why its last value was refused, or none.
    void markParameter(int row, const QString &message);

    EditImageGraphicsScene m_scene;
    WidgetRotate m_rotate;
    WidgetZoom m_zoom;
    Ui::WidgetEditImage *m_ui = nullptr;
    int m_mode = 0;
    std::vector<QString> m_files;
    unsigned m_index = 0;
    QTimer *m_timer = nullptr;
    QPointer<QMenu> m_rotateMenu;
    QPointer<QMenu> m_zoomMenu;
    PointInfoList m_pointInfo;
    LineInfoList m_lineInfo;
    RectInfoList m_rectInfo;
    bool m_saved = false;
    bool m_saving = false;
    int m_frameInterval = 100;
    QPoint m_dragOffset;
    // Set while ShowImageData fills the parameter table: its cell changes are not edits.
    bool m_fillingParams = false;
    QString m_notesLabelHint;
    QString m_notesValueHint;
    int m_notesRows = 1;
    int m_notesColumns = 2;
    QPointer<QMenu> m_paletteMenu;
    QList<QAction *> m_paletteActions;
    int m_rulerPalette = -1;
    float m_fullMax = 150.0f;
    float m_fullMin = -20.0f;
    double m_low = 0.1;
    double m_high = 0.7;
};
