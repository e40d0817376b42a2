#pragma once

/** Told when a window-tool button of a WinMovCan is released, with the tool's
    code: 120 minimise, 121 maximise, 122 close. Message thread. */
class winToolListener
{
public:
    virtual ~winToolListener() = default;

    virtual void windowToolClicked (int code) = 0;
};
