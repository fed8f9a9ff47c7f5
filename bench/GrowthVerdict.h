#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// How the growth table judges a road from its medians at each size, kept apart from the measuring so that a test can
// feed it figures. A verdict compares what a road costs at its largest size with what it cost at the smaller ones,
// and credits the machine only with what the raw floor's own time added, in milliseconds, never as a factor on ours.
namespace GrowthVerdict {

// Single rows vary by about a fifth between runs on a shared machine: more than this factor is growth, not noise.
constexpr double NoiseFactor = 1.3;

enum class Kind
{
    // A cost that every record adds to: judged by what each added record costs (the slope between sizes), which
    // leaves out the fixed part that every project pays alike (the key derivation, the window).
    PerRecord,
    // A time that must not depend on the record count at all: judged by the time itself.
    Flat,
};

// The medians of one size: ours and the raw floor's (nanoseconds, or bytes for memory); Floor is negative for a road
// without a floor.
struct Point
{
    int Records = 0;
    double Ours = 0;
    double Floor = -1;
};

// What each record added from smaller to larger costs: the growth of ours (or of the floor; 0 for a road without a
// floor) divided by the records added.
double Slope(const Point& smaller, const Point& larger);
double FloorSlope(const Point& smaller, const Point& larger);

// Whether the road grows at its largest size; points in ascending record count. A per-record road of three or more
// sizes grows when the slope into the largest size exceeds the noise factor times the slope between the smaller sizes
// by more than the floor's slope grew (a slope at or below zero between the smaller sizes, noise on a fixed cost,
// gives way to the cost per record at the larger of them); of two sizes, when its cost per record does the same against
// the floor's cost per record. A flat road grows when its time at the largest size exceeds the noise factor times its
// time at any smaller size by more than the floor's time grew. Fewer than two points never grow.
bool Grows(Kind kind, const QList<Point>& points);

// "**grows**", or "linear" / "flat" by kind.
QString Text(Kind kind, bool grows);

// The verdict of several rounds: the one most rounds gave, with how many; "within the noise" where no verdict has a
// majority.
QString OverRounds(const QStringList& verdicts);

} // namespace GrowthVerdict
