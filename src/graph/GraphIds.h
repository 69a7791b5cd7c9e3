#pragma once

#include <QColor>

// Ids, timers, view modes and colours of the response graph control.

// The control's id in the main view.
inline constexpr int kGraphControlId = 1000;

// Notification timer: a drag is reported at most once per period.
inline constexpr int kGraphTimerMs = 50;

// View modes: nothing selected yet, or an output channel.
inline constexpr int kGraphViewBlank = 0;
inline constexpr int kGraphViewOutput = 4;

// Selection id of an output channel: group 3 x 256 + channel index.
inline constexpr int kGraphSelectionOutputBase = 3 * 256;

// Margins of the plot inside the control's client rectangle.
inline constexpr int kGraphPlotMarginLeft = 35;
inline constexpr int kGraphPlotMarginTop = 10;
inline constexpr int kGraphPlotMarginRight = 10;
inline constexpr int kGraphPlotMarginBottom = 20;

// Watermark under the curves, in control coordinates.
inline constexpr int kGraphLogoX = 280;
inline constexpr int kGraphLogoY = 60;
inline constexpr double kGraphLogoOpacity = 0.5;

// The caption sits on a dark rounded plate.
inline constexpr int kGraphCaptionPlateAlpha = 200;
inline constexpr int kGraphCaptionPad = 4;

// Colours.
inline constexpr QRgb kGraphScaleText = qRgb(100, 100, 100);
inline constexpr QRgb kGraphGrid = qRgb(60, 59, 72);
inline constexpr QRgb kGraphBlankBorder = qRgb(255, 0, 0);
inline constexpr QRgb kGraphBlankGrid = qRgb(149, 149, 149);
inline constexpr QRgb kGraphOverlayCurve = qRgb(83, 83, 83);
// Measurement, target (dashed) and predicted result over the current channel's curve.
inline constexpr QRgb kGraphMeasurementCurve = qRgb(190, 190, 190);
inline constexpr QRgb kGraphTargetCurve = qRgb(255, 255, 255);
inline constexpr QRgb kGraphPredictedCurve = qRgb(170, 110, 255);
inline constexpr QRgb kGraphHandle = qRgb(186, 3, 0);
inline constexpr QRgb kGraphHandleOutline = qRgb(62, 62, 65);

// Pens and fonts, in pixels.
inline constexpr int kGraphCurvePen = 2;
inline constexpr int kGraphBlankBorderPen = 10;
inline constexpr int kGraphCornerRadius = 8;
inline constexpr int kGraphHandleGrow = 3;
inline constexpr int kGraphLabelPixels = 12;  // 9 points at 96 dpi
inline constexpr int kGraphScalePixels = 12;
