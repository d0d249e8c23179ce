% The results of the main job's run printed again from its model, started as an old model.
SET PRINT FILE 60 24 './' 'reprint' LANDSCAPE
PRINT FATIGUE-CHECK-RESULTS PLATE ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :
PRINT RUN
FILE EXIT
