% The model of the time-history example opened again after its run: its runs and
% results printed, a second run of the same check, and the first run deleted.
SET PRINT FILE 60 24 './' 'after' LANDSCAPE
PRINT RUN
PRINT FATIGUE-CHECK-RESULTS TH ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :
RUN FATIGUE-CHECK TH2 'The same check again' ELEMENT-FATIGUE-CHECK NO ALL
PRINT FATIGUE-CHECK-RESULTS TH2 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :
DELETE RUN ( TH )
PRINT RUN
FILE EXIT
