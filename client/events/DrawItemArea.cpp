#include "DrawItemArea.h"

DrawItemArea::DrawItemArea(QMenu *menu, int index) : ShapeItem(movableShape(), true), m_menu(menu), m_index(index) {}

DrawItemArea::~DrawItemArea() = default;
