#pragma once

namespace dispatch {

// Raises a flag for the life of a scope and puts back the value it had, so a nested run
// leaves the outer one's state as it found it.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag)
        : m_flag(flag)
        , m_previous(flag)
    {
        m_flag = true;
    }
    ~ScopedFlag() { m_flag = m_previous; }

    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
    bool m_previous;
};

}
