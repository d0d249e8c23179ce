% PLOT and DISPLAY REFRESH after an environment display repeat it: the S-N curve
% drawn on the display device, then once more into the plot file; after the model
% display PLOT draws the model.
FILE OPEN BXN-DIRECT-ACCESS './' 'example'
FILE TRANSFER 1 MODEL LOADS 'None'
SET PLOT OFF './' 'ENVPLOT' BREXO-NEUTRAL A4
DISPLAY SN-CURVE ( ONLY ZRVC-I ZRVC-II )
PLOT
DISPLAY REFRESH
DISPLAY SUPERELEMENT
PLOT
FILE EXIT
