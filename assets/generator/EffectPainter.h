#pragma once

#include <QPainter>
#include <QPointF>

// Fire, smoke, blasts and foam, drawn in screen space over ships, mines and water, so flames
// rise upwards whichever way a ship lies.
class EffectPainter {
public:
    // phase 0..1: a blast that flares up and fades out.
    static void Blast(QPainter& p, QPointF centre, double radius, double phase, int seed);
    // frame of a looping fire; the loop has frameCount frames and closes smoothly.
    static void Flames(QPainter& p, QPointF base, double size, int frame, int frameCount, int seed);
    static void Smoke(QPainter& p, QPointF centre, double radius, int alpha, int seed);
    static void Scorch(QPainter& p, QPointF centre, double radius, int seed);
    static void Foam(QPainter& p, QPointF centre, double radius, double spread, int alpha, int seed);
    static void Bubbles(QPainter& p, QPointF centre, double radius, int count, int seed);
    static void Embers(QPainter& p, QPointF centre, double radius, int seed);
};
