% The response-graphs example's model started again as an old model: PLOT repeats
% the display stored with the model (the sectional force diagram) into a new
% PostScript file, and a new display of roll in beam seas follows it.
SET PLOT OFF './' 'REOPLOT' POSTSCRIPT A4
RESPONSE PLOT
RESPONSE DISPLAY RESPONSE-VARIABLES FIRST-ORDER ('ROLL') (90)
FILE EXIT
