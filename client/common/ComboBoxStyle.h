#pragma once

#include <QString>

// The shared dark style sheet of combo boxes; pages apply it themselves.
QString comboBoxStyleSheet();
