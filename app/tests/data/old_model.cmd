% A model written by a build before the model file had its rollback journal, started
% as an old model: its run prints as it did then, and a new run is added to it.
SET PRINT FILE 60 24 './' 'old' LANDSCAPE
PRINT RUN
PRINT FATIGUE-CHECK-RESULTS OLDRUN ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :
RUN FATIGUE-CHECK NEWRUN 'Run added by this build' ELEMENT-FATIGUE-CHECK YES ALL
PRINT FATIGUE-CHECK-RESULTS NEWRUN ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :
PRINT RUN
FILE EXIT
