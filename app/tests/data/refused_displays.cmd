% Displays refused between good ones, of the environment, the response statistics and
% the model. Each refused command follows a line "% Refused: " with the start of its
% message. A refused display changes nothing: run as it is and without the refused
% commands, the session writes the same plot file (tests/refused_display_check.py).
SET PLOT OFF './' 'REFUSED' POSTSCRIPT A4
SET DISPLAY ON DUMMY FILE 60 120 40 100
RESPONSE FILE READ './' 'vessel' BXF-FORMATTED
RESPONSE RUN EQUATIONS-OF-MOTION (0 90 180) FORCE-FREQUENCIES
RESPONSE CREATE WAVE-SPECTRUM 'PM1' 'Pierson Moskowitz' PIERSON-MOSKOWITZ SINGLE 4.0 8.0
RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE') (0) ('PM1') NONE
CREATE WAVE-SPREADING-FUNCTION COS2 'Cosine squared' COSINE-POWER 2
% Refused before any drawing: the plot file is not even opened.
% Refused: ** No SN curves are selected
DISPLAY SN-CURVE ( ONLY NOSUCH )
DISPLAY SN-CURVE ( ONLY ZRVC-I )
% Refused: ** Spacing too small.
DISPLAY WAVE-SPREADING-FUNCTION COS2 0.00001
% Refused: ** No wave spectra are selected
DISPLAY WAVE-SPECTRUM ( ONLY NOSUCH )
% A graph that the drawing library refuses: fixed logarithmic limits from 0.
SET GRAPH XAXIS-ATTRIBUTES GENERAL FIXED 0 100 LOGARITHMIC DEFAULT
% Refused: ** The fixed limits on the X axis are not both positive.
DISPLAY SN-CURVE ( ONLY ZRVC-II )
SET GRAPH XAXIS-ATTRIBUTES GENERAL FREE LINEAR DEFAULT
% PLOT repeats the last display drawn.
PLOT
DISPLAY WAVE-SPREADING-FUNCTION COS2 30
% Refused: ** No Response spectrum has been selected
RESPONSE DISPLAY RESPONSE-SPECTRA ( ONLY 99 )
% Refused inside the graph routine: no transfer function at 45 degrees.
% Refused: ** No Response variable is displayed
RESPONSE DISPLAY RESPONSE-VARIABLES FIRST-ORDER ('HEAVE') (45)
RESPONSE DISPLAY RESPONSE-VARIABLES FIRST-ORDER ('HEAVE') (0)
% The model display of a data set without a finite-element model.
% Refused: ** TVDISP: Error returned from TVNODC
DISPLAY SUPERELEMENT
RESPONSE PLOT
FILE EXIT
