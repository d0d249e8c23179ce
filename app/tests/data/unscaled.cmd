% The main job with the file's stresses as they are: every element fails the criterion.
% The main job: a stochastic fatigue check of the plate of 6 x 6 four-node shells.
% The results interface file example.BXN is in the work folder, the current folder.
FILE OPEN BXN-DIRECT-ACCESS './' 'example'
FILE TRANSFER 1 MODEL LOADS 'None'
% How often each wave direction occurs, and the scatter diagram of each.
ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25
ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.375
ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.125
ASSIGN WAVE-DIRECTION-PROBABILITY 270 0.25
ASSIGN WAVE-STATISTICS 0 ZRV-NA
ASSIGN WAVE-STATISTICS 90 ZRV-NA
ASSIGN WAVE-STATISTICS 180 ZRV-NA
ASSIGN WAVE-STATISTICS 270 ZRV-NA
% Every element is checked at the stress points on both shell sides.
SELECT ELEMENTS INCLUDE ALL
SET PRINT FILE 60 24 './' 'example' LANDSCAPE
RUN FATIGUE-CHECK PLATE 'Plate of 6 x 6 shells' ELEMENT-FATIGUE-CHECK YES ALL
PRINT FATIGUE-CHECK-RESULTS PLATE ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :
PRINT RUN
FILE EXIT
