#pragma once

// A window that has just closed stays on the screen until the windows it
// covered are painted again, and that takes the event loop. Work that then
// keeps the GUI thread for a while (a bus exchange) would leave the closed
// question on the screen, its key pressed, for as long as it runs. Give()
// lets the window system take the closed window away and the windows below
// repaint first; input is not read meanwhile, so no touch is taken early.
class CScreenBack
{
public:
    // The longest wait for the window system to report the uncovered
    // windows (a composited screen reports none).
    static const int kLimitMs = 100;

    static void Give();
};
