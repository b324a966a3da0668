#pragma once

#include <QObject>
#include <cstdint>
#include <optional>

// The two measuring cursors, A and B: each is a time (0 ... MaxTime) or hidden. Whoever moves
// them (the ruler, the keys, a comparison stepping through differences) goes through here, and
// everything that shows them follows `changed`.
class Cursors : public QObject {
    Q_OBJECT
public:
    enum Which { A, B };

    std::optional<int32_t> a() const { return a_; }
    std::optional<int32_t> b() const { return b_; }
    std::optional<int32_t> time(Which which) const { return which == A ? a_ : b_; }
    bool anyShown() const { return a_ || b_; }

    // Times beyond the scale are brought within it.
    void setA(int32_t t) { set(A, t); }
    void setB(int32_t t) { set(B, t); }
    void set(Which which, int32_t t);
    void hide(Which which);
    void hideAll();

signals:
    void changed();

private:
    void update(std::optional<int32_t>& cursor, std::optional<int32_t> t);

    std::optional<int32_t> a_;
    std::optional<int32_t> b_;
};
