#pragma once

#include <QLayout>
#include <QList>
#include <QStyle>

// A layout that places its items left to right and wraps them onto a new line, like text,
// when the next one would cross the right edge.
class FlowLayout : public QLayout
{
public:
    FlowLayout(QWidget *parent, int margin = -1, int hGap = -1, int vGap = -1);
    explicit FlowLayout(int margin = -1, int hGap = -1, int vGap = -1);
    ~FlowLayout() override;

    int horizontalGap() const;
    int verticalGap() const;

    void addItem(QLayoutItem *item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    int arrange(const QRect &rect, bool measureOnly) const;
    int styleGap(QStyle::PixelMetric metric) const;

    QList<QLayoutItem *> m_items;
    int m_hGap;
    int m_vGap;
};
