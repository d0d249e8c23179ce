% RESPONSE FILE READ of a WAMIT analysis: the output files of one barge (barge.GDF,
% .1, .3, .4, .8, .9 and the field points .fpt, .6, .7x, .7y, .7z, in the work
% folder) read through a scratch result file into a data set of their own, and
% printed; then the vessel's formatted result interface file beside it.
SET PRINT FILE 60 24 './' 'barge' LANDSCAPE
RESPONSE FILE READ './' 'barge' WAMIT
% The data sets, what the barge's data set holds, its response variables.
RESPONSE PRINT DATA-SETS
RESPONSE PRINT OVERVIEW ALL
RESPONSE PRINT OVERVIEW RESPONSE-VARIABLES
% Heave, pitch, the heave force and the surge drift in head and beam seas.
RESPONSE PRINT RESPONSE-VARIABLES FIRST-ORDER ('HEAVE' 'PITCH' 'FORCE3' 'DRIFT1') (0 90)
% The added-mass and potential damping matrices of the barge.
RESPONSE PRINT OVERVIEW MATRICES
% The vessel of the formatted file, read into the same model: a data set of its own.
RESPONSE FILE READ './' 'vessel' BXF-FORMATTED
RESPONSE PRINT DATA-SETS
FILE EXIT
