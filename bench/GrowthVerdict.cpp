/*
 * Judges from medians at rising project sizes whether a cost outgrows the records. Grows turns the
 * points into pairs of times, costs per record or slopes and passes them to Exceeds, with
 * FloorAdded giving the allowance for what the floor gained. Text words the answer, and OverRounds
 * merges the words of several rounds. The functions keep no state, and the divisions need record
 * counts that are above zero and differ from one another.
 */
#include "GrowthVerdict.h"

#include <QMap>
#include <algorithm>

namespace GrowthVerdict {

namespace {

bool HasFloor(const Point& point)
{
    return point.Floor >= 0;
}

// What the floor added from one figure to the other; nothing for a road without a floor or a floor that fell.
double FloorAdded(bool floored, double smaller, double larger)
{
    return floored ? std::max(0.0, larger - smaller) : 0.0;
}

bool Exceeds(double larger, double smaller, double floorAdded)
{
    // The floor's gain comes on top of the factor: from 10 to 15 with a floor that gained 3 the
    // limit is 1.3 * 10 + 3 = 16, no growth; without a floor it is 13, and 15 grows.
    return larger > NoiseFactor * smaller + floorAdded;
}

} // namespace

double Slope(const Point& smaller, const Point& larger)
{
    return (larger.Ours - smaller.Ours) / (larger.Records - smaller.Records);
}

double FloorSlope(const Point& smaller, const Point& larger)
{
    if (!HasFloor(smaller) || !HasFloor(larger)) {
        return 0;
    }
    return (larger.Floor - smaller.Floor) / (larger.Records - smaller.Records);
}

bool Grows(Kind kind, const QList<Point>& points)
{
    if (points.size() < 2) {
        return false;
    }
    const Point& largest = points.constLast();
    if (kind == Kind::Flat) {
        return std::any_of(points.cbegin(), points.cend() - 1, [&largest](const Point& smaller) {
            return Exceeds(largest.Ours, smaller.Ours,
                           FloorAdded(HasFloor(smaller) && HasFloor(largest), smaller.Floor, largest.Floor));
        });
    }
    // Two sizes give a single slope and nothing to hold it against, so the costs per record are
    // compared instead.
    if (points.size() == 2) {
        const Point& smaller = points.constFirst();
        return Exceeds(largest.Ours / largest.Records, smaller.Ours / smaller.Records,
                       FloorAdded(HasFloor(smaller) && HasFloor(largest), smaller.Floor / smaller.Records,
                                  largest.Floor / largest.Records));
    }
    const qsizetype last = points.size() - 1;
    const double slopeIntoLargest = Slope(points.at(last - 1), largest);
    const double floorSlopeIntoLargest = FloorSlope(points.at(last - 1), largest);
    // Stops short of the last pair, whose slope is the one on trial: with three sizes only i = 0
    // runs.
    for (qsizetype i = 0; i + 1 < last; ++i) {
        const Point& larger = points.at(i + 1);
        const double slope = Slope(points.at(i), larger);
        // A slope at or below zero between small sizes is noise on a fixed cost: the cost per record at the larger of
        // them, fixed part included, is the least that can be compared with.
        const double compared = slope > 0 ? slope : larger.Ours / larger.Records;
        // FloorSlope gives 0 for a missing floor, and a real slope set against that 0 would pass
        // for floor growth, so all four points must have one.
        const bool floored =
            HasFloor(points.at(i)) && HasFloor(larger) && HasFloor(points.at(last - 1)) && HasFloor(largest);
        if (Exceeds(slopeIntoLargest, compared,
                    FloorAdded(floored, FloorSlope(points.at(i), larger), floorSlopeIntoLargest))) {
            return true;
        }
    }
    return false;
}

QString Text(Kind kind, bool grows)
{
    if (grows) {
        return QStringLiteral("**grows**");
    }
    return kind == Kind::Flat ? QStringLiteral("flat") : QStringLiteral("linear");
}

QString OverRounds(const QStringList& verdicts)
{
    QMap<QString, int> counts;
    for (const QString& verdict : verdicts) {
        ++counts[verdict];
    }
    if (verdicts.size() == 1) {
        return verdicts.constFirst();
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // A strict majority: 2 of 4 is not enough, so at most one verdict can pass and the map's
        // order does not matter.
        if (2 * it.value() > verdicts.size()) {
            return QStringLiteral("%1 (%2 of %3 rounds)").arg(it.key()).arg(it.value()).arg(verdicts.size());
        }
    }
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        parts.append(QStringLiteral("%1 in %2").arg(it.key()).arg(it.value()));
    }
    return QStringLiteral("within the noise (%1 of %2 rounds)")
        .arg(parts.join(QStringLiteral(", ")))
        .arg(verdicts.size());
}

} // namespace GrowthVerdict
