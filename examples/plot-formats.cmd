% The plot formats of SET PLOT: "?" in place of the format lists the devices that
% can draw (the neutral plot file, PostScript/EPS, HP-GL for a pen plotter, HP-GL/2
% and binary CGM); the choice is kept in the model's settings.
SET PLOT ON './' 'figure' ?
POSTSCRIPT A4
% One drawing on each plot device, each into its own file in the run folder: the
% display destination File sends a display to the plot device, and a new device or
% name closes the file before.
SET DISPLAY ON DUMMY FILE 60 120 40 100
CREATE WAVE-SPREADING-FUNCTION COS2 'Cosine squared' COSINE-POWER 2
SET PLOT OFF './' 'figure' BREXO-NEUTRAL A4
DISPLAY WAVE-SPREADING-FUNCTION COS2 30
SET PLOT OFF './' 'figure' POSTSCRIPT A4
DISPLAY WAVE-SPREADING-FUNCTION COS2 30
SET PLOT OFF './' 'figure' HPGL-2 A3
DISPLAY WAVE-SPREADING-FUNCTION COS2 30
SET PLOT ON './' 'pen' HPGL-7550 A4
DISPLAY WAVE-SPREADING-FUNCTION COS2 30
SET PLOT OFF './' 'figure' CGM-BINARY A4
DISPLAY WAVE-SPREADING-FUNCTION COS2 30
FILE EXIT
