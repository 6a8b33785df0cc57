#pragma once

// The intervals of the picture wall of intelligent monitoring. Tests shorten them.
struct PictureWallTiming
{
    // The polling thread asks the picture table this long after its previous question.
    int pollIntervalMs = 2000;
    // The controller refreshes the cells' unhandled-alarm counts (and so the sound) this often.
    int alarmCountIntervalMs = 3000;
    // A cell abandons a picture download that has not finished within this time.
    int downloadLimitMs = 3000;
    // Longest wait for a polling or download thread to end after a stop: above the download
    // limit and the picture table's connect.
    int stopWaitMs = 5000;
};
