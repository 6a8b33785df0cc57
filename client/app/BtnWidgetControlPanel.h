#pragma once

#include <QPushButton>

class QLabel;

// One tile of the control panel: a large button with an icon, a title and a description,
// whose texts turn black under the pointer and gray while the tile is disabled.
class BtnWidgetControlPanel : public QPushButton
{
    Q_OBJECT
public:
    explicit BtnWidgetControlPanel(QWidget *parent = nullptr);

    // Icon, title and description of page type 0 to 11; other values are stored only.
    void setPageType(int type);
    int pageType() const { return m_pageType; }
    void setEnabledLook(bool on);

    QLabel *iconLabel() const { return m_icon; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *descriptionLabel() const { return m_description; }

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyLook(const QString &title, const QString &description);
    void fitTexts();

    int m_pageType = -1;
    QString m_titleHover = QStringLiteral("color:black;font-size:17px;");
    QString m_titleNormal = QStringLiteral("color:white;font-size:17px;");
    QString m_descriptionHover = QStringLiteral("color:black;font-size:11px;");
    QString m_descriptionNormal = QStringLiteral("color:white;font-size:11px;");
    QString m_titleDisabled = QStringLiteral("color:gray;font-size:17px;");
    QString m_descriptionDisabled = QStringLiteral("color:gray;font-size:11px;");
    QString m_descriptionStyle;  // the look's sheet before the size is fitted
    int m_descriptionPx = 11;    // the description's size that lets it fit the tile
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_description = nullptr;
};
