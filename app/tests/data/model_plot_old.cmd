% The model of the model-display example opened again as an old model: the display
% finds the model's nodes on the reopened database, turns and plots again.
SET PLOT OFF './' 'OLDPLOT' BREXO-NEUTRAL A4
DISPLAY SUPERELEMENT
VIEW ROTATE DOWN 10
PLOT
DISPLAY REFRESH
FILE EXIT
