/*
 * Averages a ring of kSize values: writes wrap round from the last slot to the first, and the mean
 * covers the first count slots in storage order.
 */
#include "MovingAverage.h"

void MovingAverage::Add(double value)
{
    values[next] = value;
    next = (next + 1) % kSize;
    if (count < kSize)
        ++count;
}

double MovingAverage::Mean() const
{
    if (count == 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += values[i];
    return sum / count;
}

void MovingAverage::SetCount(int n)
{
    count = n < 0 ? 0 : (n > kSize ? kSize : n);
}

void MovingAverage::Clear()
{
    for (double &v : values)
        v = 0.0;
    count = 0;
    next = 0;
}
