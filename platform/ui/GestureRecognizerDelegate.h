#pragma once

namespace ui {

class GestureRecognizer;

// Asked before a recogniser acts; answering false refuses the gesture.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) = 0;
};

}
