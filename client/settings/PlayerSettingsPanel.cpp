/*
 * Keeps the registered maker in a function-local static; make() returns null while none is set.
 */
#include "PlayerSettingsPanel.h"

namespace {
PlayerSettingsPanel::Maker &maker()
{
    static PlayerSettingsPanel::Maker m;
    return m;
}
} // namespace

void PlayerSettingsPanel::setMaker(Maker m) { maker() = std::move(m); }

PlayerSettingsPanel *PlayerSettingsPanel::make(QWidget *parent)
{
    return maker() ? maker()(parent) : nullptr;
}
