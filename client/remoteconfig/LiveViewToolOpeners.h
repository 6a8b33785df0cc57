#pragma once

class WOP_control;

// Installs the live view's openers of the camera keypad and the administrator panel.
class LiveViewToolOpeners
{
public:
    static void install(WOP_control *control);
};
