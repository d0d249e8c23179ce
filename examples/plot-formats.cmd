% The plot formats of SET PLOT: "?" in place of the format lists the devices that
% can draw (the neutral plot file, PostScript/EPS, HP-GL for a pen plotter, HP-GL/2
% and binary CGM); the choice is kept in the model's settings.
SET PLOT ON './' 'figure' ?
POSTSCRIPT A4
SET PLOT OFF './' 'figure' HPGL-2 A3
SET PLOT ON './' 'pen' HPGL-7550 A4
FILE EXIT
