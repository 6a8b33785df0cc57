#pragma once
// The mean of the last four values added.
class MovingAverage
{
public:
    static constexpr int kSize = 4;

    void Add(double value);
    double Mean() const; // 0 when empty
    int Count() const { return count; }
    // Keeps the stored values; counts only the first n (0..4) of them from now on.
    void SetCount(int n);
    void Clear();

private:
    double values[kSize] = {0, 0, 0, 0};
    int count = 0;
    int next = 0;
};
