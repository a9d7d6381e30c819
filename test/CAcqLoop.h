#pragma once

// What the test model's own operations (the bus exchanges) ask of a test's
// acquisition loop: to pause it when every sensor is lost, and whether it is
// paused. The acquisition thread implements it; the layers below acquisition
// see only this.
class CAcqLoop
{
public:
    virtual void Pause() = 0;
    // 1 while not paused, 0 while paused.
    virtual int GetState() const = 0;

protected:
    ~CAcqLoop() = default;
};
