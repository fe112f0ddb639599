// The picture of a person's index over time in the history window: the
// bands of a standard as a coloured scale with its cut-offs across, the kept
// results as points joined in the order of time, and the latest one marked.
#pragma once

#include "Canvas.h"
#include "Records.h"

// Draws records (newest first, as the store reads them) on the bands of
// standard across a canvas width by height.
void DrawTrendPicture(TCanvas &canvas, int width, int height, const TStandard &standard,
                      const std::vector<TRecord> &records);

// What the picture shows, in words for a screen reader: every point while
// they are few, else how many, the first, the last, the lowest, the highest
// and the latest few. With latestOnly, the record holds older results
// than those drawn.
String DescribeTrend(const std::vector<TRecord> &records, bool latestOnly = false);

// The seconds since 1970 of a time as TRecord::TakenAt writes it, taken as
// if it were universal time, which keeps the distances between times.
long long TakenAtSeconds(const String &takenAt);
