% The spectra example's model started again as an old model: its response spectra
% print as they printed, and a new one of pitch in short-crested seas takes the next
% number of the vessel's data set.
SET PRINT FILE 60 24 './' 'reopened' LANDSCAPE
RESPONSE CREATE RESPONSE-SPECTRUM ('PITCH') (90) ('PM1') 'COS2'
RESPONSE PRINT RESPONSE-SPECTRA SPECTRUM-STATISTICS (1 13 14)
RESPONSE PRINT RESPONSE-CO-SPECTRA SPECTRUM-STATISTICS 2
FILE EXIT
